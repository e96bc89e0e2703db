/*
 * Stores the social service's accounts, friend links, scores and event rows in SQLite through one
 * connection. The constructor opens the database and creates the tables; after that each operation
 * takes mutex_ before it touches the connection, builds a Query, binds its parameters from 1 and
 * steps it. The Query is declared after the lock, so it is finalized before the mutex is released.
 * A prepare or step that fails throws SocialStoreError, while a lookup of one account or score
 * that finds no row returns nullopt.
 */
#include "server/social/SocialStore.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include <memory>

namespace tb::social {
namespace {

// Run at every open, so each statement must tolerate tables that exist already. IF NOT EXISTS also
// means that a column added here does not reach a table made earlier. A friendship is two rows,
// (a, b) and (b, a).
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY, name TEXT NOT NULL, code TEXT NOT NULL UNIQUE,"
    " token_hash TEXT NOT NULL UNIQUE, picture BLOB NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS friends ("
    " a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b));"
    "CREATE TABLE IF NOT EXISTS scores ("
    " app TEXT NOT NULL, user INTEGER NOT NULL, score INTEGER NOT NULL, updated INTEGER NOT NULL,"
    " PRIMARY KEY (app, user));"
    "CREATE TABLE IF NOT EXISTS invitations ("
    " id INTEGER PRIMARY KEY, app TEXT NOT NULL, sender INTEGER NOT NULL, recipient INTEGER NOT NULL,"
    " created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS shares ("
    " id INTEGER PRIMARY KEY, user INTEGER NOT NULL, link TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS activations ("
    " app TEXT NOT NULL, user INTEGER NOT NULL, day INTEGER NOT NULL, PRIMARY KEY (app, user, day));";

// Account ids start high so that they read like the network's user ids.
constexpr int64_t kFirstId = 100000000001;

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// One prepared statement for one use. Parameters count from 1 but columns from 0, and a column may
// be read only after Step has returned true.
class Query {
public:
    Query(sqlite3* db, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        // A failed prepare leaves raw null, so the throw has no statement to release.
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            throw SocialStoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        s_.reset(raw);
        db_ = db;
    }
    Query& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a caller may bind a temporary.
        // The explicit size keeps any zero bytes inside the text.
        sqlite3_bind_text(s_.get(), i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Blob(int i, const std::string& bytes) {
        sqlite3_bind_blob(s_.get(), i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int i, int64_t value) {
        sqlite3_bind_int64(s_.get(), i, value);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(s_.get());
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw SocialStoreError(std::string("a statement failed: ") + sqlite3_errmsg(db_));
    }
    int64_t Int(int c) { return sqlite3_column_int64(s_.get(), c); }
    std::string Text(int c) {
        // Reads text and pictures alike as raw bytes with their length, so a zero byte does not
        // end the string. SQLite gives a null pointer for NULL and for an empty blob; both become
        // an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(s_.get(), c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_.get(), c))) : std::string();
    }

private:
    Statement s_;
    sqlite3* db_ = nullptr;
};

std::string FreshCode() {
    // No 0/O, 1/I/L: the code is read out and typed by people.
    static const char kLetters[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    unsigned char bytes[6];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw SocialStoreError("the random source failed");
    std::string code;
    // The array's closing zero is left out, which leaves 31 letters: byte 200 gives 200 % 31 = 14,
    // the letter R. Six letters make 887,503,681 codes, so a clash is rare but possible, and
    // Create has to handle it.
    for (unsigned char b : bytes) code += kLetters[b % (sizeof kLetters - 1)];
    return code;
}

}  // namespace

SocialStore::SocialStore(const std::string& database) {
    std::string path = database.rfind("sqlite:", 0) == 0 ? database.substr(7) : database;
    // NOMUTEX turns off SQLite's own locking of the connection, so mutex_ is what keeps two
    // threads from using db_ together.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. Its message must be copied
        // before the close, and the close is needed here because the destructor does not run when
        // the constructor throws.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SocialStoreError("cannot open SQLite database " + path + ": " + why);
    }
    // Set before the first statement, so that the journal change and the schema also wait up to 5
    // seconds for a lock held by another connection.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode = WAL;");
    Exec(kSchema);
}

SocialStore::~SocialStore() { sqlite3_close(db_); }

void SocialStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw SocialStoreError("cannot prepare the database: " + why);
    }
}

Account SocialStore::Create(const std::string& name, const std::string& picture,
                            const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string code = FreshCode();
        // The id is one above the highest, but at least kFirstId: an empty table gives
        // 100000000001, the next account 100000000002. A code already taken inserts nothing and
        // returns no row, so the loop tries another. A token hash already present is outside that
        // conflict clause and makes Step throw.
        Query q(db_,
                "INSERT INTO accounts (id, name, code, token_hash, picture, created)"
                " VALUES ((SELECT MAX(?1, COALESCE(MAX(id) + 1, ?1)) FROM accounts), ?2, ?3, ?4, ?5,"
                " strftime('%s','now')) ON CONFLICT (code) DO NOTHING RETURNING id");
        q.Bind(1, kFirstId).Bind(2, name).Bind(3, code).Bind(4, tokenHash).Blob(5, picture);
        if (q.Step()) return {q.Int(0), name, code};
    }
    throw SocialStoreError("no free friend code was found");
}

std::optional<Account> SocialStore::ByToken(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT id, name, code FROM accounts WHERE token_hash = ?1");
    q.Bind(1, tokenHash);
    if (!q.Step()) return std::nullopt;
    return Account{q.Int(0), q.Text(1), q.Text(2)};
}

std::optional<Account> SocialStore::ById(int64_t id) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT id, name, code FROM accounts WHERE id = ?1");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return Account{q.Int(0), q.Text(1), q.Text(2)};
}

// The comparison is exact in case and codes are made in capitals, so lower-case text finds
// nothing.
std::optional<Account> SocialStore::ByCode(const std::string& code) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT id, name, code FROM accounts WHERE code = ?1");
    q.Bind(1, code);
    if (!q.Step()) return std::nullopt;
    return Account{q.Int(0), q.Text(1), q.Text(2)};
}

// An unknown id and an account with an empty picture both give an empty string.
std::string SocialStore::Picture(int64_t id) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT picture FROM accounts WHERE id = ?1");
    q.Bind(1, id);
    return q.Step() ? q.Text(0) : std::string();
}

void SocialStore::SetPicture(int64_t id, const std::string& picture) {
    std::lock_guard lock(mutex_);
    Query q(db_, "UPDATE accounts SET picture = ?2 WHERE id = ?1");
    q.Bind(1, id).Blob(2, picture);
    q.Step();
}

bool SocialStore::AreFriends(int64_t a, int64_t b) {
    std::lock_guard lock(mutex_);
    // One direction is enough to ask for, because Befriend writes both.
    Query q(db_, "SELECT 1 FROM friends WHERE a = ?1 AND b = ?2");
    q.Bind(1, a).Bind(2, b);
    return q.Step();
}

bool SocialStore::Befriend(int64_t a, int64_t b) {
    if (a == b) return false;
    std::lock_guard lock(mutex_);
    Query q(db_, "INSERT INTO friends (a, b) VALUES (?1, ?2), (?2, ?1) ON CONFLICT DO NOTHING");
    q.Bind(1, a).Bind(2, b);
    q.Step();
    // Two new rows count as 2 changes, a repeated call as 0. The count belongs to the connection,
    // so it must be read before the lock is released.
    return sqlite3_changes(db_) > 0;
}

void SocialStore::PostScore(const std::string& app, int64_t user, int64_t score) {
    std::lock_guard lock(mutex_);
    // The network keeps what it was last sent; the game decides whether that is a new best.
    Query q(db_,
            "INSERT INTO scores (app, user, score, updated) VALUES (?1, ?2, ?3, strftime('%s','now'))"
            " ON CONFLICT (app, user) DO UPDATE SET score = excluded.score, updated = excluded.updated");
    q.Bind(1, app).Bind(2, user).Bind(3, score);
    q.Step();
}

std::optional<ScoreRow> SocialStore::Score(const std::string& app, int64_t user) {
    std::lock_guard lock(mutex_);
    Query q(db_,
            "SELECT a.id, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.user"
            " WHERE s.app = ?1 AND s.user = ?2");
    q.Bind(1, app).Bind(2, user);
    if (!q.Step()) return std::nullopt;
    return ScoreRow{q.Int(0), q.Text(1), q.Int(2)};
}

std::vector<ScoreRow> SocialStore::FriendScores(const std::string& app, int64_t user, int limit) {
    std::lock_guard lock(mutex_);
    // Equal scores are ordered by the earlier update. The limit cuts after sorting, so the user's
    // own row can fall off the end when enough friends score higher.
    Query q(db_,
            "SELECT a.id, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.user"
            " WHERE s.app = ?1 AND (s.user = ?2 OR s.user IN (SELECT b FROM friends WHERE a = ?2))"
            " ORDER BY s.score DESC, s.updated LIMIT ?3");
    q.Bind(1, app).Bind(2, user).Bind(3, static_cast<int64_t>(limit));
    std::vector<ScoreRow> rows;
    while (q.Step()) rows.push_back({q.Int(0), q.Text(1), q.Int(2)});
    return rows;
}

// Only records the invitation: each call adds a row, even for the same pair, and the friend link
// is Befriend's work.
int64_t SocialStore::Invite(const std::string& app, int64_t sender, int64_t recipient) {
    std::lock_guard lock(mutex_);
    Query q(
        db_,
        "INSERT INTO invitations (app, sender, recipient, created) VALUES (?1, ?2, ?3, strftime('%s','now'))"
        " RETURNING id");
    q.Bind(1, app).Bind(2, sender).Bind(3, recipient);
    return q.Step() ? q.Int(0) : 0;
}

int64_t SocialStore::Share(int64_t user, const std::string& link) {
    std::lock_guard lock(mutex_);
    Query q(db_,
            "INSERT INTO shares (user, link, created) VALUES (?1, ?2, strftime('%s','now')) RETURNING id");
    q.Bind(1, user).Bind(2, link);
    return q.Step() ? q.Int(0) : 0;
}

void SocialStore::Activate(const std::string& app, int64_t user) {
    std::lock_guard lock(mutex_);
    // The day is whole days since 1970 in UTC: 1700000000 / 86400 gives 19675. The primary key
    // then lets a second call on that day change nothing.
    Query q(db_,
            "INSERT INTO activations (app, user, day) VALUES (?1, ?2, CAST(strftime('%s','now') AS INTEGER) "
            "/ 86400)"
            " ON CONFLICT DO NOTHING");
    q.Bind(1, app).Bind(2, user);
    q.Step();
}

int64_t SocialStore::Count(const char* table) {
    std::lock_guard lock(mutex_);
    // Only the service's own table names come here, never a request's text.
    const std::string t = table;
    if (t != "accounts" && t != "friends" && t != "scores" && t != "invitations" && t != "shares" &&
        t != "activations")
        throw SocialStoreError("no such table: " + t);
    // A table name cannot be a bound parameter, so it is joined into the text, which is why the
    // fixed list above must come first. For friends the count is of rows, two for each pair.
    Query q(db_, ("SELECT COUNT(*) FROM " + t).c_str());
    return q.Step() ? q.Int(0) : 0;
}

}  // namespace tb::social
