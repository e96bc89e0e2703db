#pragma once
// The preference store: a persistent map from text keys to text or whole-number values, kept in
// an SQLite database in WAL mode. Every write is its own transaction, so a process killed at any
// moment keeps every write that returned and never leaves the file unreadable; Flush also makes
// the writes survive a power cut. Keys and values only ever travel as bound parameters.
//
// One store is open per process in the game; Current() is the most recently opened one that is
// still alive, the way the game reaches it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tb {

class PreferenceStore {
public:
    struct Options {
        std::string directory;                          // created when missing
        std::string machineIdPath = "/etc/machine-id";  // where the device identifier comes from
    };

    // Several changes that land together or not at all.
    class Batch {
    public:
        Batch& SetString(std::string key, std::string value);
        Batch& SetInt(std::string key, int value);
        Batch& DeleteKey(std::string key);
        bool empty() const { return changes_.empty(); }

    private:
        friend class PreferenceStore;
        struct Deletion {};
        struct Change {
            std::string key;
            std::variant<Deletion, int, std::string> value;
        };
        std::vector<Change> changes_;
    };

    // What opening found, for the game to tell the player.
    enum class Health {
        ok,
        damagedSetAside,  // the file was not a store of ours; it is kept as keptAs(), this one is new
        tableRecreated,   // the file had lost its table; the values in it are gone
        inMemory,         // the folder cannot hold a store: values live until the game quits
    };

    // Opens or creates the store in the directory. A file that is not a store of ours (not a
    // database, another schema, a folder or a dangling link in its place) is moved aside (kept,
    // with a log line) and a fresh store is started. When the directory cannot hold a store at all
    // (it cannot be created or written, the disk is full) the store lives in memory, with a log
    // line, so the game still starts.
    static std::unique_ptr<PreferenceStore> Open(const Options& options);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static PreferenceStore* Current();

    // A value of the other kind reads as absent, as a missing key does.
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<int> GetInt(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Every key with its value, in key order: what a replay needs to start from the same data.
    using Value = std::variant<int, std::string>;
    std::vector<std::pair<std::string, Value>> Entries() const;

    // False, with a log line, when the write did not reach the file (a full disk, an I/O error).
    // The value is kept all the same: reads see it, and it is written with the next write, the
    // next RetryUnsaved or Flush, and at closing, so nothing is lost once the disk has room again.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool DeleteKey(std::string_view key);
    bool Apply(const Batch& batch);

    // Makes every write so far durable on disk (and tries the unsaved ones first).
    bool Flush();
    // Writes the changes that did not land; true when none is left.
    bool RetryUnsaved();
    bool hasUnsaved() const { return !unsaved_.empty(); }

    Health health() const { return health_; }
    const std::string& keptAs() const { return keptAs_; }

    // The device's unique identifier (DeviceIdentifier), read when the store opened.
    const std::string& deviceIdentifier() const { return deviceIdentifier_; }
    const std::string& path() const { return path_; }

    static constexpr const char* kFileName = "prefs.sqlite";

private:
    PreferenceStore() = default;
    bool Prepare();
    bool OpenInMemory();
    void Close();
    bool Run(sqlite3_stmt* statement, const char* what) const;
    bool WriteOne(const Batch::Change& change);
    bool WriteAll(const std::vector<const Batch::Change*>& changes);
    bool Write(const std::vector<Batch::Change>& changes);
    void RollBack();
    void ReportError(const char* what) const;
    const Batch::Change* FindUnsaved(std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string path_;
    std::string keptAs_;
    Health health_ = Health::ok;
    std::vector<Batch::Change> unsaved_;  // in the order written, one per key
    std::string deviceIdentifier_;
    PreferenceStore* previousCurrent_ = nullptr;
};

}  // namespace tb
