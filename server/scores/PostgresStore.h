#pragma once
// The shared backend: PostgreSQL through libpqxx, for several score-server processes behind one
// load balancer. A pool of connections, each with the statements prepared once.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/scores/Store.h"

namespace tb::scores {

struct PgConnection;

class PostgresStore : public Store {
public:
    PostgresStore(const std::string& uri, int connections);
    ~PostgresStore() override;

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

private:
    class Lease;
    std::unique_ptr<PgConnection> Connect();
    Lease Borrow();
    template <typename F>
    auto WithConnection(F&& f);

    std::string uri_;
    // The address without its password, for messages.
    std::string shown_;
    int max_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;
};

}  // namespace tb::scores
