/*
 * Keeps the players table in PostgreSQL and runs each store operation over a pooled connection.
 * The constructor brings the schema up to date on a connection of its own; the pool starts empty
 * and grows on demand. An operation hands a lambda to WithConnection, which borrows a connection,
 * runs the lambda and turns failures into StoreError, while the Lease gives the connection back on
 * every way out. The mutex guards only the idle list and the open count, so connecting and
 * querying run outside it.
 */
#include "server/scores/PostgresStore.h"

#include <pqxx/pqxx>
#include <regex>
#include <tuple>

namespace tb::scores {

struct PgConnection {
    explicit PgConnection(const std::string& uri) : c(uri) {}
    pqxx::connection c;
};

namespace {

// Each step moves a database from version i to i + 1.
const char* const kMigrations[] = {
    // 0 -> 1: players, with the orderings of the three top lists as indexes.
    "CREATE SEQUENCE players_reach;"
    "CREATE TABLE players ("
    " id_user TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL,"
    " score BIGINT NOT NULL, reached BIGINT NOT NULL,"
    " wins BIGINT NOT NULL, losses BIGINT NOT NULL, fails BIGINT NOT NULL,"
    " win_reached BIGINT NOT NULL,"
    " secret_hash TEXT,"
    " updated BIGINT NOT NULL);"
    "CREATE INDEX players_world ON players (score DESC, reached);"
    "CREATE INDEX players_country ON players (country, score DESC, reached);"
    "CREATE INDEX players_race ON players (wins DESC, win_reached) WHERE wins > 0;",
};
// The constructor indexes kMigrations up to kSchemaVersion, so a missing step would read past the
// array and an extra one would not run.
static_assert(std::size(kMigrations) == kSchemaVersion);

// Insert and merge are one statement, so two servers posting for one player cannot lose a win
// between a read and a write. A row without a hash takes the first one posted; a row with a hash
// changes only if the posted one is equal, and otherwise RETURNING gives no row. The right-hand
// sides see the old row: with 500 points and 3 wins stored, a post of 400 with one win returns 500
// and 4, keeps reached and renews win_reached.
const char* const kPost =
    "INSERT INTO players (id_user, name, avatar, country, score, reached, wins, losses, fails, win_reached,"
    " secret_hash, updated)"
    " VALUES ($1, $2, $3, $4, $5, nextval('players_reach'), $6, $7, $8, nextval('players_reach'),"
    " NULLIF($9, ''), EXTRACT(EPOCH FROM now())::BIGINT)"
    " ON CONFLICT (id_user) DO UPDATE SET"
    " name = EXCLUDED.name, avatar = EXCLUDED.avatar, country = EXCLUDED.country,"
    " reached = CASE WHEN EXCLUDED.score > players.score THEN EXCLUDED.reached ELSE players.reached END,"
    " score = GREATEST(players.score, EXCLUDED.score),"
    " win_reached = CASE WHEN EXCLUDED.wins > 0 THEN EXCLUDED.win_reached ELSE players.win_reached END,"
    " wins = players.wins + EXCLUDED.wins, losses = players.losses + EXCLUDED.losses,"
    " fails = players.fails + EXCLUDED.fails,"
    " secret_hash = COALESCE(players.secret_hash, EXCLUDED.secret_hash), updated = EXCLUDED.updated"
    " WHERE players.secret_hash IS NULL OR players.secret_hash = EXCLUDED.secret_hash"
    " RETURNING score, wins";

// Prepared statements belong to one database session, so each pooled connection needs this before
// its first query. The players table must exist by then.
void Prepare(pqxx::connection& c) {
    c.prepare("post", kPost);
    c.prepare(
        "world",
        "SELECT id_user, name, avatar, score, country FROM players ORDER BY score DESC, reached LIMIT $1");
    c.prepare("country",
              "SELECT id_user, name, avatar, score, country FROM players WHERE country = $1"
              " ORDER BY score DESC, reached LIMIT $2");
    // The win count takes the column where the other two lists have the score, so Rows can read
    // all three by position.
    c.prepare("race",
              "SELECT id_user, name, avatar, wins, country FROM players WHERE wins > 0 ORDER BY wins DESC, "
              "win_reached LIMIT $1");
    c.prepare("list",
              "SELECT id_user, name, avatar, country, score, wins, losses, fails, secret_hash IS NOT NULL"
              " FROM players ORDER BY score DESC, reached LIMIT $1");
    c.prepare("delete", "DELETE FROM players WHERE id_user = $1");
    // The row and its name stay; with the hash cleared, the next post that carries one claims the
    // row.
    c.prepare("reset",
              "UPDATE players SET score = 0, wins = 0, losses = 0, fails = 0, secret_hash = NULL WHERE "
              "id_user = $1");
}

std::vector<RankRow> Rows(const pqxx::result& r) {
    std::vector<RankRow> rows;
    rows.reserve(r.size());
    for (const auto& row : r)
        rows.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                        row[3].as<int64_t>(), row[4].as<std::string>()});
    return rows;
}

}  // namespace

// A connection borrowed for one call; a broken one is dropped instead of going back to the pool.
class PostgresStore::Lease {
public:
    Lease(PostgresStore& store, std::unique_ptr<PgConnection> c) : store_(store), c_(std::move(c)) {}
    // An open connection stays counted and becomes idle; a broken one gives up its place in open_.
    // Either change can end the wait in Borrow, hence the notify in both cases. With 4 of 4 open
    // and none idle, dropping one leaves 3, and the woken thread opens a new one.
    ~Lease() {
        std::lock_guard lock(store_.mutex_);
        if (c_ && c_->c.is_open())
            store_.idle_.push_back(std::move(c_));
        else
            --store_.open_;
        store_.free_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return c_->c; }

private:
    PostgresStore& store_;
    std::unique_ptr<PgConnection> c_;
};

// Messages use shown_, in which "://bob:pw@" has become "://bob:***@". The version check, the
// migration steps and the new version number share one transaction, so a failure leaves the old
// schema with its old number.
PostgresStore::PostgresStore(const std::string& uri, int connections)
    : uri_(uri),
      shown_(std::regex_replace(uri, std::regex(R"(://([^:/@]*):[^@/]*@)"), "://$1:***@")),
      max_(connections) {
    try {
        PgConnection first(uri_);
        pqxx::work w(first.c);
        // Several servers may start at once on one database: one migrates, the others wait.
        w.exec("SELECT pg_advisory_xact_lock(7412003)");
        w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        pqxx::result r = w.exec("SELECT version FROM schema_version");
        // No row means a new database: version 0 runs every step, while a current version skips
        // the loop below.
        int version = r.empty() ? 0 : r[0][0].as<int>();
        if (version > kSchemaVersion)
            throw StoreError("PostgreSQL database " + shown_ + " has schema version " +
                             std::to_string(version) + ", newer than this server's " +
                             std::to_string(kSchemaVersion));
        for (int v = version; v < kSchemaVersion; ++v) w.exec(kMigrations[v]);
        w.exec("DELETE FROM schema_version");
        w.exec("INSERT INTO schema_version VALUES (" + std::to_string(kSchemaVersion) + ")");
        w.commit();
    } catch (const pqxx::failure& e) {
        throw StoreError("PostgreSQL database " + shown_ + ": " + e.what());
    }
}

// Defined here because destroying the idle list needs the complete PgConnection type.
PostgresStore::~PostgresStore() = default;

std::unique_ptr<PgConnection> PostgresStore::Connect() {
    auto c = std::make_unique<PgConnection>(uri_);
    Prepare(c->c);
    return c;
}

PostgresStore::Lease PostgresStore::Borrow() {
    std::unique_lock lock(mutex_);
    free_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    // Taking the place before unlocking keeps other threads from opening past max_ during the slow
    // connect.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, Connect());
    } catch (...) {
        std::lock_guard relock(mutex_);
        // A failed connect gives its place back, so that a waiting thread may try in turn.
        --open_;
        free_.notify_one();
        throw;
    }
}

// The lease ends before the result reaches the caller and, on an exception, before the handler
// runs. So f must return values that own their data, as Rows does by copying into strings.
template <typename F>
auto PostgresStore::WithConnection(F&& f) {
    try {
        auto lease = Borrow();
        return f(*lease);
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw StoreError("PostgreSQL database " + shown_ + ": " + e.what());
    }
}

// The arguments follow $1 to $9 in order. One statement is atomic by itself, so no explicit
// transaction is needed. No row back means the stored hash did not match, and the default outcome
// is returned.
PostOutcome PostgresStore::Post(const PlayerPost& p) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        pqxx::result r = t.exec_prepared("post", p.idUser, p.name, p.avatar, p.country, p.score, p.win,
                                         p.lose, p.fail, p.secretHash);
        PostOutcome out;
        if (!r.empty()) out = {true, r[0][0].as<int64_t>(), r[0][1].as<int64_t>()};
        return out;
    });
}

std::vector<RankRow> PostgresStore::TopWorld(int limit) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return Rows(t.exec_prepared("world", limit));
    });
}

std::vector<RankRow> PostgresStore::TopCountry(const std::string& country, int limit) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return Rows(t.exec_prepared("country", country, limit));
    });
}

std::vector<RankRow> PostgresStore::TopRace(int limit) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return Rows(t.exec_prepared("race", limit));
    });
}

std::vector<PlayerRecord> PostgresStore::List(int limit) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        std::vector<PlayerRecord> out;
        for (const auto& row : t.exec_prepared("list", limit))
            out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                           row[3].as<std::string>(), row[4].as<int64_t>(), row[5].as<int64_t>(),
                           row[6].as<int64_t>(), row[7].as<int64_t>(), row[8].as<bool>()});
        return out;
    });
}

bool PostgresStore::Delete(const std::string& idUser) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return t.exec_prepared("delete", idUser).affected_rows() > 0;
    });
}

// An UPDATE counts matched rows, so this is true even for a player whose numbers were already 0.
bool PostgresStore::Reset(const std::string& idUser) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return t.exec_prepared("reset", idUser).affected_rows() > 0;
    });
}

int64_t PostgresStore::Count() {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        return t.exec("SELECT COUNT(*) FROM players")[0][0].as<int64_t>();
    });
}

int PostgresStore::SchemaVersion() {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction t(c);
        pqxx::result r = t.exec("SELECT version FROM schema_version");
        return r.empty() ? 0 : r[0][0].as<int>();
    });
}

// Everything up to the commit is one transaction, so a failure brings the old indexes back.
// Dropping an index locks the table until then, and other queries on it wait. COPY has no conflict
// handling: an id already in the table fails the whole seed.
void PostgresStore::Seed(int64_t count, uint64_t seed) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        int64_t first = w.exec("SELECT nextval('players_reach')")[0][0].as<int64_t>();
        // Indexes built after the copy: one sort each instead of a million random inserts.
        w.exec("DROP INDEX players_world; DROP INDEX players_country; DROP INDEX players_race");
        {
            pqxx::stream_to copy(
                w, "players",
                std::vector<std::string>{"id_user", "name", "avatar", "country", "score", "reached", "wins",
                                         "losses", "fails", "win_reached", "updated"});
            for (int64_t n = 0; n < count; ++n) {
                PlayerPost p = SeedPlayer(n, seed);
                // With first = 7 and count = 3 the rows get 8, 9 and 10; setval then stores 11,
                // and the next nextval gives 12.
                int64_t reach = first + 1 + n;
                copy << std::make_tuple(p.idUser, p.name, p.avatar, p.country, p.score, reach, p.win, p.lose,
                                        int64_t{0}, reach, int64_t{0});
            }
            // Ends the COPY; the connection can run no other command before that.
            copy.complete();
        }
        w.exec("SELECT setval('players_reach', " + std::to_string(first + count + 1) + ")");
        w.exec(
            "CREATE INDEX players_world ON players (score DESC, reached);"
            "CREATE INDEX players_country ON players (country, score DESC, reached);"
            "CREATE INDEX players_race ON players (wins DESC, win_reached) WHERE wins > 0;");
        w.commit();
        pqxx::nontransaction t(c);
        t.exec("ANALYZE players");
        return 0;
    });
}

}  // namespace tb::scores
