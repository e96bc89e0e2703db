#pragma once
// The score server's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/DataDir.h"
#include "server/scores/Validation.h"

namespace tb::scores {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string db;         // "" = sqlite:<data folder>/scores.db
    int threads = 0;        // 0 = sized to the machine
    int dbConnections = 0;  // 0 = one per worker for SQLite, 32 for PostgreSQL
    int64_t maxScore = 100000000;
    double requestsPerSecond = 20;
    double requestBurst = 40;
    double postsPerMinute = 30;
    double postBurst = 10;
    int cacheMs = 2000;
    size_t maxBody = 4096;
    int timeoutMs = 5000;
    int keepAliveMs = 5000;
    std::string goalsFile;
    uint64_t dailySeed = 20270101;
    GoalRules goals;
    std::string logFile;  // "" = standard error
    // --admin: the command and its argument ("list", "delete ID", "reset ID").
    std::vector<std::string> admin;
    bool help = false;
};

const char* ServerUsage();
using server::DefaultDataDir;
// nullopt with `error` naming the option and what was wrong.
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error);
// The worker threads to run for these options.
int WorkerThreads(const ServerOptions& o);
// How many database connections the store may open for these options.
int DbConnections(const ServerOptions& o);

}  // namespace tb::scores
