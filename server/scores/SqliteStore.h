#pragma once
// The embedded backend: one SQLite file in WAL mode. Readers run in parallel on connections of
// their own; writes go through one connection in turn, so that no writer ever waits on SQLite's
// busy handler (whose back-off sleeps would dominate the post latency).

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/scores/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tb::scores {

class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, int connections);
    ~SqliteStore() override;

    PostOutcome Post(const PlayerPost& post) override;
    std::vector<RankRow> TopWorld(int limit) override;
    std::vector<RankRow> TopCountry(const std::string& country, int limit) override;
    std::vector<RankRow> TopRace(int limit) override;
    std::vector<PlayerRecord> List(int limit) override;
    bool Delete(const std::string& idUser) override;
    bool Reset(const std::string& idUser) override;
    int64_t Count() override;
    int SchemaVersion() override;
    void Seed(int64_t count, uint64_t seed) override;

    class Connection;

private:
    class Lease;
    struct Pending;
    // Runs the posts in one transaction; each gets its outcome or its error.
    void RunBatch(const std::vector<Pending*>& batch);
    std::unique_ptr<Connection> OpenConnection();
    Lease Reader();

    std::string path_;
    int maxReaders_;
    std::mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    // The order in which scores were reached; guarded by writeMutex_.
    int64_t lastReach_ = 0;

    // Group commit: posts that arrive while one batch is committing wait and go together in the
    // next, so that a commit (and its write to the log) is shared by many posts.
    std::mutex groupMutex_;
    std::condition_variable groupDone_;
    std::vector<Pending*> queue_;
    bool leading_ = false;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;

    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int openReaders_ = 0;
};

}  // namespace tb::scores
