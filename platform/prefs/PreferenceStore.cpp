/*
 * Stores text and integer preferences by key in an SQLite table and goes on working when the file
 * cannot be used. Open tries the file, sets a broken one aside and tries once more, then falls
 * back to a database in memory. Changes pass through Write, which puts those that fail into
 * unsaved_; the readers look there before the table, so the game sees its latest values. The next
 * write, Flush or the destructor tries the waiting changes again. The statements made by Prepare
 * are shared by these methods and have to be reset after each use.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/DeviceIdentifier.h"

namespace tb {
namespace {

// Not owned. Each opened store is put here and remembers the one before it, like a stack.
PreferenceStore* g_current = nullptr;

// A broken file is moved aside and the opening tried again; after failed, for example because of a
// lock, the file is left as it is.
enum class OpenOutcome { ok, broken, failed };

bool IsBrokenFile(int rc) {
    // SQLite keeps the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF
    // is 11, SQLITE_CORRUPT.
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One statement without results; reports and classifies a failure.
OpenOutcome Execute(sqlite3* db, const char* sql, const std::string& path) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return OpenOutcome::ok;
    // SQLite may leave the message null, so the general text for the code stands in. The message
    // is copied before it is freed.
    std::string reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    Log::Error("PreferenceStore: " + path + ": " + reason);
    return IsBrokenFile(rc) ? OpenOutcome::broken : OpenOutcome::failed;
}

// The first column of the first row of a pragma, "" on failure (rc tells which).
std::string PragmaText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    std::string out;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // A row counts as success. Without one rc stays SQLITE_DONE, which the callers treat as a
        // failure because it is not SQLITE_OK.
        if (rc == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(statement, 0))
                out = reinterpret_cast<const char*>(text);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return out;
}

// A missing table is created, a foreign one makes the file count as broken, and for an unreadable
// schema the SQLite error code decides.
enum class Schema { ours, missing, foreign, unreadable };

Schema CheckSchema(sqlite3* db, const std::string& path) {
    int rc = SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1, &statement,
                           nullptr) != SQLITE_OK) {
        Log::Error("PreferenceStore: " + path + ": cannot read its schema: " + sqlite3_errmsg(db));
        return Schema::unreadable;
    }
    std::string type;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error("PreferenceStore: " + path + ": cannot read its schema: " + sqlite3_errmsg(db));
        return Schema::unreadable;
    }
    if (rc == SQLITE_DONE) return Schema::missing;
    std::vector<std::string> columns;
    // A view or index named prefs is refused by its type. A table must have exactly key and value
    // in this order, hence the sorting by cid. If the columns cannot be read, the list stays empty
    // and the table counts as foreign.
    if (type == "table" && sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid",
                                              -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    if (type == "table" && columns == std::vector<std::string>{"key", "value"}) return Schema::ours;
    Log::Error("PreferenceStore: " + path + " holds a \"prefs\" " + type + " that is not the store's table");
    return Schema::foreign;
}

// Opens or creates the file, then sets the journal mode, checks the schema, creates the table and
// checks the whole file, in this order. The connection may be left open on failure, so the caller
// has to close it.
OpenOutcome OpenDatabase(const std::string& path, bool hadData, sqlite3*& db, bool& tableLost) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("PreferenceStore: cannot open " + path + ": " +
                   (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        return IsBrokenFile(rc) ? OpenOutcome::broken : OpenOutcome::failed;
    }
    // Lets a call wait up to 2000 ms for another connection's lock before it fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);

    std::string mode = PragmaText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK || mode != "wal") {
        Log::Error("PreferenceStore: " + path + ": cannot switch to WAL mode: " +
                   (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : mode));
        return IsBrokenFile(rc) ? OpenOutcome::broken : OpenOutcome::failed;
    }
    // In WAL mode a committed transaction survives the death of the process at NORMAL; Flush adds
    // the sync that makes it survive a power cut as well.
    if (OpenOutcome o = Execute(db, "PRAGMA synchronous=NORMAL", path); o != OpenOutcome::ok) return o;
    // A file of another program, or of ours edited by hand, may hold a "prefs" that is not our
    // table; writing into it would fail at every save.
    switch (CheckSchema(db, path)) {
        case Schema::ours:
            break;
        case Schema::missing:
            // A new or empty file has no table either; only one that held bytes before it was
            // opened has lost it. This is settled before the table is created below, which would
            // hide the loss.
            tableLost = hadData;
            if (tableLost)
                Log::Error("PreferenceStore: " + path + " has lost its table; starting it again empty");
            break;
        case Schema::foreign:
            return OpenOutcome::broken;
        case Schema::unreadable:
            // The connection still holds the code of the failed read, which tells damage from a
            // passing trouble such as a lock.
            return IsBrokenFile(sqlite3_errcode(db)) ? OpenOutcome::broken : OpenOutcome::failed;
    }
    // In a STRICT table an ANY column keeps a value as it was bound: the text "12" stays text, so
    // GetString returns it and GetInt does not.
    if (OpenOutcome o = Execute(db,
                                "CREATE TABLE IF NOT EXISTS prefs ("
                                " key TEXT PRIMARY KEY NOT NULL,"
                                " value ANY) STRICT, WITHOUT ROWID",
                                path);
        o != OpenOutcome::ok)
        return o;
    // The answer is the single row "ok" for a sound file; otherwise the rows describe the damage,
    // and the first of them is logged.
    std::string check = PragmaText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK || check != "ok") {
        Log::Error("PreferenceStore: " + path +
                   " fails its check: " + (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : check));
        return OpenOutcome::broken;
    }
    return OpenOutcome::ok;
}

// Keeps a damaged store for inspection under a new name, with its journal files; the name it is
// kept under, or "" when it had to be removed.
std::string MoveAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string kept = path + ".broken-" + stamp;
    std::error_code ec;
    std::filesystem::rename(path, kept, ec);
    // SQLite finds these files by the database's name, so left behind they would meet the new,
    // empty store. Moved along, the log also keeps commits not yet copied into the damaged file.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, kept + suffix, ignored);
    }
    if (ec) {
        Log::Error("PreferenceStore: cannot move the damaged store " + path + " aside: " + ec.message());
        std::error_code ignored;
        // Frees the name for a new store, whether a file or a whole folder stands there; its
        // contents are gone afterwards.
        std::filesystem::remove_all(path, ignored);
        return "";
    }
    Log::Error("PreferenceStore: the damaged store is kept as " + kept + "; starting an empty one");
    return kept;
}

// Something that is not a file where the store's file belongs (a folder, a dangling link).
bool IsInTheWay(const std::string& path) {
    std::error_code ec;
    // This looks at the link itself, while status below follows it. A dangling link therefore
    // exists but leads to no regular file and is in the way; a link to a regular file passes.
    const auto link = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::exists(link)) return false;
    return !std::filesystem::is_regular_file(std::filesystem::status(path, ec));
}

}  // namespace

// Changes are only queued, in the order of the calls, until the batch is given to Apply. If a key
// appears twice, the later change wins because they are carried out in that order.
PreferenceStore::Batch& PreferenceStore::Batch::SetString(std::string key, std::string value) {
    changes_.push_back({std::move(key), std::move(value)});
    return *this;
}

PreferenceStore::Batch& PreferenceStore::Batch::SetInt(std::string key, int value) {
    changes_.push_back({std::move(key), value});
    return *this;
}

PreferenceStore::Batch& PreferenceStore::Batch::DeleteKey(std::string key) {
    // Deletion is a value of its own, so removing a key stays distinct from setting it to an empty
    // text.
    changes_.push_back({std::move(key), Deletion{}});
    return *this;
}

// Returns a store even when the file is of no use, then with Health::inMemory; the result is null
// only if the database in memory fails too. Meanwhile health_ and keptAs_ record what happened to
// the file.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const Options& options) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->path_ = (std::filesystem::path(options.directory) / kFileName).string();
    std::error_code ec;
    std::filesystem::create_directories(options.directory, ec);
    bool opened = false;
    if (ec) {
        Log::Error("PreferenceStore: cannot create " + options.directory + ": " + ec.message());
    } else {
        // The first attempt may find a broken file and set it aside, so the second starts with a
        // new one. If that is broken as well, the store goes to memory.
        for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
            if (IsInTheWay(store->path_)) {
                Log::Error("PreferenceStore: " + store->path_ + " is not a file");
                store->keptAs_ = MoveAside(store->path_);
                store->health_ = Health::damagedSetAside;
            }
            std::error_code sizeError;
            // For a missing file the size comes back as the largest possible number, so the error
            // code has to be looked at too. This must come before OpenDatabase, which creates the
            // file.
            const bool hadData = std::filesystem::file_size(store->path_, sizeError) > 0 && !sizeError;
            bool tableLost = false;
            OpenOutcome outcome = OpenDatabase(store->path_, hadData, store->db_, tableLost);
            // If Prepare fails on a database that opened well, the outcome is still ok, so the
            // loop ends below without moving the file.
            if (outcome == OpenOutcome::ok && store->Prepare()) {
                opened = true;
                if (tableLost && store->health_ == Health::ok) store->health_ = Health::tableRecreated;
                break;
            }
            // The connection is closed before the file is renamed, and the statement slots are
            // emptied before another attempt fills them.
            store->Close();
            if (outcome != OpenOutcome::broken) break;
            store->keptAs_ = MoveAside(store->path_);
            store->health_ = Health::damagedSetAside;
        }
    }
    if (!opened && !store->OpenInMemory()) return nullptr;

    store->deviceIdentifier_ = DeviceIdentifier::Obtain(options.machineIdPath, options.directory);
    // Only a store that is ready becomes the current one; the destructor gives the place back to
    // the one remembered here.
    store->previousCurrent_ = g_current;
    g_current = store.get();
    return store;
}

// Brings the object back to its state before opening, so that Open can try again with the file or
// in memory. SQLite ignores null statements and a null connection, so this may follow an attempt
// that stopped halfway.
void PreferenceStore::Close() {
    for (sqlite3_stmt** s : {&get_, &has_, &set_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs with no connection open, either after Close or because the folder could not be made. The
// table has the same columns and rules as the one in the file, so Prepare's statements fit both.
bool PreferenceStore::OpenInMemory() {
    Log::Error("PreferenceStore: " + path_ +
               " cannot be used; progress is kept in memory until the game quits");
    health_ = Health::inMemory;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        Execute(db_, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID",
                ":memory:") != OpenOutcome::ok ||
        !Prepare()) {
        Log::Error("PreferenceStore: not even a store in memory could be made");
        Close();
        return false;
    }
    return true;
}

bool PreferenceStore::Prepare() {
    struct Entry {
        sqlite3_stmt** slot;
        const char* sql;
    };
    // The set_ statement inserts a key or replaces its value in one go. BEGIN IMMEDIATE takes the
    // write lock at once, so a competing writer is met before the first change rather than between
    // two.
    const Entry entries[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Entry& e : entries) {
        // The flag tells SQLite that the statements will be kept for long. Those prepared before a
        // failure stay in their slots, where Close finds them.
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.slot, nullptr) != SQLITE_OK) {
            ReportError("cannot prepare a statement");
            return false;
        }
    }
    return true;
}

PreferenceStore::~PreferenceStore() {
    // The last try for waiting changes; those that fail again are lost with the object.
    if (!RetryUnsaved())
        Log::Error("PreferenceStore: " + std::to_string(unsaved_.size()) + " changes could not be saved to " +
                   path_);
    // These go first because sqlite3_close refuses to close a connection that still has
    // statements.
    for (sqlite3_stmt* s : {get_, has_, set_, delete_, begin_, commit_, rollback_}) sqlite3_finalize(s);
    if (db_ && sqlite3_close(db_) != SQLITE_OK) ReportError("cannot close");
    // Stores have to be destroyed in the reverse order of opening, since previousCurrent_ is a
    // plain pointer to the earlier one.
    if (g_current == this) g_current = previousCurrent_;
}

PreferenceStore* PreferenceStore::Current() { return g_current; }

void PreferenceStore::ReportError(const char* what) const {
    Log::Error(std::string("PreferenceStore: ") + what + " (" + path_ + "): " + sqlite3_errmsg(db_));
}

// Carries out one statement whose parameters are already bound and makes it ready for its next
// use. The caller learns only whether it succeeded; any row is ignored.
bool PreferenceStore::Run(sqlite3_stmt* statement, const char* what) const {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    // While changes wait for room on the disk, each save would fail the same way: the outage is
    // logged once when it starts and once when it ends.
    if (!ok && unsaved_.empty()) ReportError(what);
    // A statement that has been stepped takes no new bindings until it is reset. Clearing them
    // lets go of SQLite's copies of the texts.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Write removes an older waiting change before it adds one for the same key, so the first match is
// the only one.
const PreferenceStore::Batch::Change* PreferenceStore::FindUnsaved(std::string_view key) const {
    for (const Batch::Change& c : unsaved_)
        if (c.key == key) return &c;
    return nullptr;
}

// Gives nothing for a missing key, one waiting to be deleted, or a value that is not text;
// integers are not converted. A waiting change hides the stored row even when its type does not
// fit.
std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    if (const Batch::Change* c = FindUnsaved(key)) {
        if (const auto* text = std::get_if<std::string>(&c->value)) return *text;
        return std::nullopt;
    }
    // With SQLITE_TRANSIENT SQLite makes its own copy of the key, and the explicit length means
    // the view needs no terminating zero.
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
        // The text is fetched before its length in bytes. Using that length, not a terminator,
        // keeps zero bytes inside a value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
        out.emplace(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportError("cannot read");
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

// Reads the rows of the table first, then lays the waiting changes over them, so the list agrees
// with what the single readers return.
std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::Entries() const {
    std::vector<std::pair<std::string, Value>> out;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &all, nullptr) !=
        SQLITE_OK) {
        ReportError("cannot list the keys");
        return out;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            out.emplace_back(std::move(key), static_cast<int>(sqlite3_column_int64(all, 1)));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            out.emplace_back(std::move(key), std::string(text ? text : "",
                                                         static_cast<size_t>(sqlite3_column_bytes(all, 1))));
        }
    }
    sqlite3_finalize(all);
    // Changes still waiting for room on the disk are what the game reads.
    for (const Batch::Change& c : unsaved_) {
        // Rows a=1 and b=2 with a waiting deletion of b and a waiting c=3 give a=1 and c=3.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == c.key; });
        if (std::holds_alternative<Batch::Deletion>(c.value)) {
            if (it != out.end()) out.erase(it);
            continue;
        }
        Value v = std::holds_alternative<int>(c.value) ? Value(std::get<int>(c.value))
                                                       : Value(std::get<std::string>(c.value));
        if (it != out.end())
            it->second = std::move(v);
        else
            out.emplace_back(c.key, std::move(v));
    }
    // Keys found only among the waiting changes were added at the end, so the list is sorted
    // again.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Follows the same steps as GetString, with the same shared statement, but accepts only a stored
// integer.
std::optional<int> PreferenceStore::GetInt(std::string_view key) const {
    if (const Batch::Change* c = FindUnsaved(key)) {
        if (const int* number = std::get_if<int>(&c->value)) return *number;
        return std::nullopt;
    }
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<int> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        // SQLite integers have 64 bits: a stored 3000000000 is above INT_MAX, 2147483647, and
        // gives nothing instead of a cut-off number.
        if (v >= INT_MIN && v <= INT_MAX) out = static_cast<int>(v);
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportError("cannot read");
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

// The type of the value plays no part here, so a key may exist although GetInt gives nothing for
// it. A waiting deletion hides a row that is still in the table.
bool PreferenceStore::HasKey(std::string_view key) const {
    if (const Batch::Change* c = FindUnsaved(key)) return !std::holds_alternative<Batch::Deletion>(c->value);
    sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportError("cannot read");
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
}

// Carries out one change without opening a transaction; WriteAll does that when there are several.
// Deleting a key that does not exist succeeds, because SQLite reports a normal end when no row
// matches.
bool PreferenceStore::WriteOne(const Batch::Change& change) {
    const std::string& key = change.key;
    if (std::holds_alternative<Batch::Deletion>(change.value)) {
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return Run(delete_, "cannot delete");
    }
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* number = std::get_if<int>(&change.value)) {
        // Binding a number or a text here settles the stored type that GetInt and GetString test
        // later.
        sqlite3_bind_int(set_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(change.value);
        sqlite3_bind_text(set_, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    return Run(set_, "cannot write");
}

// As with SetInt and DeleteKey, false means that the change is not in the database yet. Write
// keeps it, and the readers already return it.
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write({{std::string(key), std::string(value)}});
}

bool PreferenceStore::SetInt(std::string_view key, int value) { return Write({{std::string(key), value}}); }

bool PreferenceStore::DeleteKey(std::string_view key) {
    return Write({{std::string(key), Batch::Deletion{}}});
}

bool PreferenceStore::Apply(const Batch& batch) {
    // An empty batch succeeds at once and does not retry changes that are waiting.
    if (batch.changes_.empty()) return true;
    return Write(batch.changes_);
}

void PreferenceStore::RollBack() {
    // A failed COMMIT (a full disk) may already have rolled back on its own; a second rollback
    // would only log a confusing "no transaction is active".
    if (!sqlite3_get_autocommit(db_)) Run(rollback_, "cannot roll back");
}

bool PreferenceStore::WriteAll(const std::vector<const Batch::Change*>& changes) {
    // In SQLite a single statement is a transaction by itself, so it needs no begin and commit.
    if (changes.size() == 1) return WriteOne(*changes.front());
    // Nothing was started if this fails, so there is nothing to roll back.
    if (!Run(begin_, "cannot begin a transaction")) return false;
    for (const Batch::Change* change : changes) {
        // The first failure undoes the changes before it too, so the table holds the whole list or
        // none of it.
        if (!WriteOne(*change)) {
            RollBack();
            return false;
        }
    }
    if (Run(commit_, "cannot commit")) return true;
    RollBack();
    return false;
}

bool PreferenceStore::Write(const std::vector<Batch::Change>& changes) {
    // Changes that waited go first, in one transaction with the new ones, so the file never holds
    // a newer value of one key beside an older value of another.
    std::vector<const Batch::Change*> all;
    // These are pointers into unsaved_ and changes, so neither may be altered before WriteAll is
    // done. The order matters as well: a waiting a=1 and a new a=2 leave 2 in the table.
    for (const Batch::Change& c : unsaved_) all.push_back(&c);
    for (const Batch::Change& c : changes) all.push_back(&c);
    if (all.empty()) return true;
    if (WriteAll(all)) {
        if (!unsaved_.empty())
            Log::Info("PreferenceStore: saving works again; " + std::to_string(unsaved_.size()) +
                      " changes that waited are written to " + path_);
        unsaved_.clear();
        return true;
    }
    // Tested before the loop below fills unsaved_, so the message appears when an outage begins
    // and not at each later failure.
    if (unsaved_.empty())
        Log::Error("PreferenceStore: cannot save to " + path_ +
                   "; changes are kept and written once it works again");
    for (const Batch::Change& c : changes) {
        // The newer change replaces the older one for its key: with a=1 and b=2 waiting, a failed
        // a=3 leaves b=2 and a=3.
        std::erase_if(unsaved_, [&](const Batch::Change& u) { return u.key == c.key; });
        unsaved_.push_back(c);
    }
    return false;
}

// Write without new changes sends just the waiting ones.
bool PreferenceStore::RetryUnsaved() { return unsaved_.empty() || Write({}); }

// Waiting changes are written first, since a checkpoint can only carry over what has been
// committed to the log.
bool PreferenceStore::Flush() {
    if (!RetryUnsaved()) return false;
    // A checkpoint syncs the write-ahead log, copies it into the database and syncs that too.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // A passive checkpoint does not wait for other connections. SQLITE_BUSY is therefore no
    // failure here: the commits stay in the log for a later checkpoint.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        ReportError("cannot flush");
        return false;
    }
    return true;
}

}  // namespace tb
