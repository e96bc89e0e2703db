/*
 * Keeps the players table in one SQLite file, with separate connections for writing, reading and
 * checkpointing. Writes share a single connection under writeMutex_; concurrent posts queue up,
 * and one of the posting threads commits the whole queue as one transaction. Reads borrow a
 * connection from a pool that grows on demand up to a limit. The constructor migrates the file
 * before any reader opens and then starts the checkpoint thread, which the destructor stops and
 * joins.
 */
#include "server/scores/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <map>

namespace tb::scores {

namespace {

// Each step moves a database from version i to i + 1; a database records the last one it ran.
const char* const kMigrations[] = {
    // 0 -> 1: players, with the orderings of the three top lists as indexes.
    "CREATE TABLE players ("
    " id_user TEXT PRIMARY KEY NOT NULL,"
    " name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL,"
    " score INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " wins INTEGER NOT NULL, losses INTEGER NOT NULL, fails INTEGER NOT NULL,"
    " win_reached INTEGER NOT NULL,"
    " secret_hash TEXT,"
    " updated INTEGER NOT NULL);"
    "CREATE INDEX players_world ON players (score DESC, reached);"
    "CREATE INDEX players_country ON players (country, score DESC, reached);"
    "CREATE INDEX players_race ON players (wins DESC, win_reached) WHERE wins > 0;"
    "CREATE INDEX players_reached ON players (reached);",
};

// The indexes of the current schema, which a bulk seed drops and builds again afterwards (one
// sort per index instead of a million random inserts into each).
const char* const kDropIndexes =
    "DROP INDEX players_world; DROP INDEX players_country; DROP INDEX players_race; DROP INDEX "
    "players_reached;";
// Must match the indexes the migrations create, or a seeded database would differ from a migrated
// one.
const char* const kCreateIndexes =
    "CREATE INDEX players_world ON players (score DESC, reached);"
    "CREATE INDEX players_country ON players (country, score DESC, reached);"
    "CREATE INDEX players_race ON players (wins DESC, win_reached) WHERE wins > 0;"
    "CREATE INDEX players_reached ON players (reached);";
static_assert(std::size(kMigrations) == kSchemaVersion);

// Binding ?6 twice gives reached and win_reached the same number. With 500 points at reach 7
// stored, a post of 500 keeps 7, since only a strictly higher score moves it, so ties go to
// whoever got there first. A post of 600 at reach 42 stores 42. If a stored hash differs from the
// posted one, nothing changes and no row comes back.
const char* const kPost =
    "INSERT INTO players (id_user, name, avatar, country, score, reached, wins, losses, fails, win_reached,"
    " secret_hash, updated)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?6, NULLIF(?10, ''), strftime('%s','now'))"
    " ON CONFLICT (id_user) DO UPDATE SET"
    " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"
    " reached = CASE WHEN excluded.score > players.score THEN excluded.reached ELSE players.reached END,"
    " score = MAX(players.score, excluded.score),"
    " win_reached = CASE WHEN excluded.wins > 0 THEN excluded.reached ELSE players.win_reached END,"
    " wins = players.wins + excluded.wins, losses = players.losses + excluded.losses,"
    " fails = players.fails + excluded.fails,"
    " secret_hash = COALESCE(players.secret_hash, excluded.secret_hash), updated = excluded.updated"
    " WHERE players.secret_hash IS NULL OR players.secret_hash = excluded.secret_hash"
    " RETURNING score, wins";
const char* const kWorld =
    "SELECT id_user, name, avatar, score, country FROM players ORDER BY score DESC, reached LIMIT ?1";
const char* const kCountry =
    "SELECT id_user, name, avatar, score, country FROM players WHERE country = ?1 ORDER BY score DESC, "
    "reached LIMIT "
    "?2";
const char* const kRace =
    "SELECT id_user, name, avatar, wins, country FROM players WHERE wins > 0 ORDER BY wins DESC, win_reached "
    "LIMIT ?1";
const char* const kList =
    "SELECT id_user, name, avatar, country, score, wins, losses, fails, secret_hash IS NOT NULL FROM players"
    " ORDER BY score DESC, reached LIMIT ?1";

}  // namespace

// NOMUTEX turns off SQLite's own locking of the connection, so one thread at a time may use it:
// the writer under writeMutex_, a reader while leased, the third inside the checkpoint thread.
class SqliteStore::Connection {
public:
    explicit Connection(const std::string& path) : path_(path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the message and must be
            // closed; it is null only when SQLite could not allocate one.
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open SQLite database " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers never block the writer. NORMAL: a commit survives the server being killed
        // (only a power cut can lose the last commits). Checkpoints run on a thread of their own
        // (SqliteStore), not inside a post's commit.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;");
    }
    ~Connection() {
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("SQLite database " + path_ + ": " + why);
        }
    }

    // A prepared statement, made once per connection and reset for each use.
    sqlite3_stmt* Statement(const char* sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
            // Also clears up after a call that threw halfway through its rows, since bindings
            // cannot change on a running statement.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            Fail("prepare");
        statements_.emplace(sql, stmt);
        return stmt;
    }

    [[noreturn]] void Fail(const char* what) {
        throw StoreError(std::string("SQLite database ") + path_ + ": " + what + ": " + sqlite3_errmsg(db_));
    }

    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so v may go away
    // before the statement runs.
    void Bind(sqlite3_stmt* s, int i, const std::string& v) {
        if (sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail("bind");
    }
    void Bind(sqlite3_stmt* s, int i, int64_t v) {
        if (sqlite3_bind_int64(s, i, v) != SQLITE_OK) Fail("bind");
    }
    // SQLITE_ROW or SQLITE_DONE; anything else throws.
    int Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The message is copied first because the reset is itself a call on this connection.
            std::string why = sqlite3_errmsg(db_);
            sqlite3_reset(s);
            throw StoreError("SQLite database " + path_ + ": " + why);
        }
        return rc;
    }
    static std::string Text(sqlite3_stmt* s, int col) {
        // Fetching the text before its byte count makes the count refer to the converted text.
        // Columns count from 0, and NULL becomes an empty string.
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(s, col)))
                 : std::string();
    }
    int Changes() { return sqlite3_changes(db_); }

    std::vector<RankRow> Rows(sqlite3_stmt* s) {
        std::vector<RankRow> rows;
        while (Step(s) == SQLITE_ROW)
            rows.push_back({Text(s, 0), Text(s, 1), Text(s, 2), sqlite3_column_int64(s, 3), Text(s, 4)});
        // Ends the read; a statement left open would hold its snapshot and keep checkpoints from
        // finishing.
        sqlite3_reset(s);
        return rows;
    }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
    // Keyed by the pointer, not the text, so Statement needs string literals or constants. A
    // temporary buffer could later hold other SQL at the same address and get the wrong statement.
    std::map<const char*, sqlite3_stmt*> statements_;
};

// A reader connection borrowed from the pool for one call.
class SqliteStore::Lease {
public:
    Lease(SqliteStore& store, std::unique_ptr<Connection> c) : store_(store), c_(std::move(c)) {}
    // The connection goes back even after a failed query, because Statement resets what it hands
    // out. openReaders_ therefore stays as it is.
    ~Lease() {
        std::lock_guard lock(store_.poolMutex_);
        store_.idle_.push_back(std::move(c_));
        store_.poolFree_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return c_.get(); }

private:
    SqliteStore& store_;
    std::unique_ptr<Connection> c_;
};

SqliteStore::SqliteStore(const std::string& path, int connections) : path_(path), maxReaders_(connections) {
    writer_ = OpenConnection();
    // The migration runs under SQLite's write lock, so two servers starting on one file at once
    // cannot both run it.
    writer_->Exec("BEGIN IMMEDIATE");
    try {
        writer_->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        sqlite3_stmt* s = writer_->Statement("SELECT version FROM schema_version");
        int version = writer_->Step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
        // Finishes the read of schema_version before the steps below change the schema and rewrite
        // that table.
        sqlite3_reset(s);
        if (version > kSchemaVersion)
            throw StoreError("SQLite database " + path + " has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        for (int v = version; v < kSchemaVersion; ++v) writer_->Exec(kMigrations[v]);
        writer_->Exec("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                      std::to_string(kSchemaVersion) + ")");
        writer_->Exec("COMMIT");
    } catch (...) {
        writer_->Exec("ROLLBACK");
        throw;
    }
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first post gets number
    // 1.
    sqlite3_stmt* s = writer_->Statement("SELECT COALESCE(MAX(reached), 0) FROM players");
    if (writer_->Step(s) == SQLITE_ROW) lastReach_ = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    // The connection opens in the constructor's thread, so a failure there throws to the caller
    // instead of ending the process from the new thread. The mutex is released during a
    // checkpoint, so the destructor can set stopping_ meanwhile; the loop sees it after locking
    // again.
    checkpointer_ = std::thread([this, c = OpenConnection()] {
        std::unique_lock lock(checkpointMutex_);
        while (!stopping_) {
            checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
            lock.unlock();
            // PASSIVE: copies what it can without waiting for, or blocking, readers and the writer.
            try {
                c->Exec("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (const StoreError&) {
                // A busy database is checkpointed on the next round.
            }
            lock.lock();
        }
    });
}

// Setting the flag under the mutex means it cannot slip in between the loop's check and its wait,
// where the wake-up would be lost. The join lets a running checkpoint finish before the members it
// uses are destroyed.
SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::OpenConnection() {
    return std::make_unique<Connection>(path_);
}

SqliteStore::Lease SqliteStore::Reader() {
    std::unique_lock lock(poolMutex_);
    if (idle_.empty() && openReaders_ < maxReaders_) {
        // Counted before unlocking, so with a limit of 4 and 3 open, a second thread arriving
        // during the open sees 4 and waits.
        ++openReaders_;
        lock.unlock();
        try {
            return Lease(*this, OpenConnection());
        } catch (...) {
            std::lock_guard relock(poolMutex_);
            --openReaders_;
            throw;
        }
    }
    // With a reader already idle the condition holds at once and nothing waits.
    poolFree_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
}

// Lives on the stack of the thread in Post, which does not return before done is set. That keeps
// the raw pointers in the queue and the batch valid.
struct SqliteStore::Pending {
    const PlayerPost* post;
    PostOutcome out;
    std::exception_ptr error;
    bool done = false;
};

// Group commit: a post that finds no leader takes the whole queue and commits it, while later
// arrivals wait. If A is committing when B and C arrive, one of them then writes both with a
// single commit. A post that is not done while nobody leads is still in queue_, so a new leader's
// batch includes its own post.
PostOutcome SqliteStore::Post(const PlayerPost& p) {
    Pending me{&p, {}, nullptr};
    std::unique_lock lock(groupMutex_);
    queue_.push_back(&me);
    while (!me.done) {
        if (leading_) {
            groupDone_.wait(lock);
            continue;
        }
        // No batch under way: this post leads the next one, with everything queued so far.
        leading_ = true;
        std::vector<Pending*> batch;
        batch.swap(queue_);
        // New posts can queue during the commit, and RunBatch locks groupMutex_ itself, which
        // would deadlock if it were still held here.
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        leading_ = false;
        // Finished posts wake to return their results, and one that came too late for this batch
        // wakes to lead the next.
        groupDone_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
    return me.out;
}

// The batch succeeds or fails as a whole: on an error the transaction is undone, the counter goes
// back to reachBefore and each post gets the same exception. Nothing is thrown to the leader,
// which reads its error from its own Pending.
void SqliteStore::RunBatch(const std::vector<Pending*>& batch) {
    std::lock_guard lock(writeMutex_);
    Connection& c = *writer_;
    int64_t reachBefore = lastReach_;
    try {
        c.Exec("BEGIN IMMEDIATE");
        try {
            for (Pending* item : batch) {
                const PlayerPost& p = *item->post;
                sqlite3_stmt* s = c.Statement(kPost);
                c.Bind(s, 1, p.idUser);
                c.Bind(s, 2, p.name);
                c.Bind(s, 3, p.avatar);
                c.Bind(s, 4, p.country);
                c.Bind(s, 5, p.score);
                // The number is used up only if the post is accepted. From 41, an accepted post
                // takes 42, a rejected one tries 43 and leaves it, and the next tries 43 again.
                c.Bind(s, 6, lastReach_ + 1);
                c.Bind(s, 7, p.win);
                c.Bind(s, 8, p.lose);
                c.Bind(s, 9, p.fail);
                c.Bind(s, 10, p.secretHash);
                if (c.Step(s) == SQLITE_ROW) {
                    item->out = {true, sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)};
                    // Runs the statement on to SQLITE_DONE after its single returned row.
                    c.Step(s);
                    ++lastReach_;
                }
                sqlite3_reset(s);
            }
            c.Exec("COMMIT");
        } catch (...) {
            // A failing rollback must not replace the first error, which the throw below passes
            // on.
            try {
                c.Exec("ROLLBACK");
            } catch (const StoreError&) {
                // The failed statement may have rolled the transaction back already.
            }
            throw;
        }
    } catch (...) {
        lastReach_ = reachBefore;
        for (Pending* item : batch) item->error = std::current_exception();
    }
    // Only now, with the batch committed (or failed), may the posts be answered.
    std::lock_guard group(groupMutex_);
    // Once the lock is released a waiting thread may return and destroy its Pending, so no item
    // may be touched after this loop.
    for (Pending* item : batch) item->done = true;
}

std::vector<RankRow> SqliteStore::TopWorld(int limit) {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement(kWorld);
    c->Bind(s, 1, int64_t{limit});
    return c->Rows(s);
}

std::vector<RankRow> SqliteStore::TopCountry(const std::string& country, int limit) {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement(kCountry);
    c->Bind(s, 1, country);
    c->Bind(s, 2, int64_t{limit});
    return c->Rows(s);
}

std::vector<RankRow> SqliteStore::TopRace(int limit) {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement(kRace);
    c->Bind(s, 1, int64_t{limit});
    return c->Rows(s);
}

std::vector<PlayerRecord> SqliteStore::List(int limit) {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement(kList);
    c->Bind(s, 1, int64_t{limit});
    std::vector<PlayerRecord> out;
    while (c->Step(s) == SQLITE_ROW)
        out.push_back({Connection::Text(s, 0), Connection::Text(s, 1), Connection::Text(s, 2),
                       Connection::Text(s, 3), sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5),
                       sqlite3_column_int64(s, 6), sqlite3_column_int64(s, 7),
                       sqlite3_column_int(s, 8) != 0});
    sqlite3_reset(s);
    return out;
}

// Changes reports the connection's latest write, so it is read while writeMutex_ still keeps other
// writers out.
bool SqliteStore::Delete(const std::string& idUser) {
    std::lock_guard lock(writeMutex_);
    sqlite3_stmt* s = writer_->Statement("DELETE FROM players WHERE id_user = ?1");
    writer_->Bind(s, 1, idUser);
    writer_->Step(s);
    sqlite3_reset(s);
    return writer_->Changes() > 0;
}

bool SqliteStore::Reset(const std::string& idUser) {
    std::lock_guard lock(writeMutex_);
    sqlite3_stmt* s = writer_->Statement(
        "UPDATE players SET score = 0, wins = 0, losses = 0, fails = 0, secret_hash = NULL WHERE id_user = "
        "?1");
    writer_->Bind(s, 1, idUser);
    writer_->Step(s);
    sqlite3_reset(s);
    // Matched rows count even if their values were already 0, so false means there is no such
    // player.
    return writer_->Changes() > 0;
}

int64_t SqliteStore::Count() {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement("SELECT COUNT(*) FROM players");
    int64_t n = c->Step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    return n;
}

int SqliteStore::SchemaVersion() {
    auto c = Reader();
    sqlite3_stmt* s = c->Statement("SELECT version FROM schema_version");
    int v = c->Step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_reset(s);
    return v;
}

// Holds writeMutex_ throughout, so posts wait until the seed ends. Dropping the indexes, inserting
// and rebuilding them form one transaction, and readers keep seeing the old table until it
// commits. A player whose id already exists is replaced, which also clears the stored hash.
void SqliteStore::Seed(int64_t count, uint64_t seed) {
    std::lock_guard lock(writeMutex_);
    Connection& c = *writer_;
    c.Exec("BEGIN IMMEDIATE");
    try {
        c.Exec(kDropIndexes);
        sqlite3_stmt* s = c.Statement(
            "INSERT OR REPLACE INTO players (id_user, name, avatar, country, score, reached, wins, losses, "
            "fails,"
            " win_reached, secret_hash, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?6, NULL, 0)");
        for (int64_t n = 0; n < count; ++n) {
            PlayerPost p = SeedPlayer(n, seed);
            // Binding to a statement that has been stepped but not reset is an error, so each
            // round resets first.
            sqlite3_reset(s);
            c.Bind(s, 1, p.idUser);
            c.Bind(s, 2, p.name);
            c.Bind(s, 3, p.avatar);
            c.Bind(s, 4, p.country);
            c.Bind(s, 5, p.score);
            c.Bind(s, 6, ++lastReach_);
            c.Bind(s, 7, p.win);
            c.Bind(s, 8, p.lose);
            c.Step(s);
        }
        sqlite3_reset(s);
        c.Exec(kCreateIndexes);
        c.Exec("COMMIT");
        c.Exec("ANALYZE");
    } catch (...) {
        c.Exec("ROLLBACK");
        throw;
    }
}

}  // namespace tb::scores
