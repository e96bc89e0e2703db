#pragma once
// The six form-posted scripts over HTTP. Answers are plain text, byte for byte what the game
// parses: "Done", ranking rows, "null", or a goal string. Beside them, for browsers: the
// leaderboards page (GET /, /country/XX, /races), its files, and the lists as JSON (/api/top).

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "server/scores/Daily.h"
#include "server/scores/Options.h"
#include "server/scores/RateLimiter.h"
#include "server/scores/Store.h"
#include "server/scores/TopCache.h"
#include "server/scores/WebBoard.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tb::scores {

// One line per event, with the time in UTC; safe from every thread.
class Log {
public:
    explicit Log(const std::string& file = "");
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void Line(const std::string& text);

private:
    std::mutex mutex_;
    std::FILE* out_ = stderr;
    bool own_ = false;
};

class ScoreServer {
public:
    // The clock gives the day of the daily goals (tests move it).
    ScoreServer(
        const ServerOptions& options, Store& store, Log& log,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds options.host:options.port (port 0 = any free port); false with a log line on failure.
    bool Bind();
    int Port() const { return port_; }
    // Answers until Stop(); returns once the requests under way have been answered.
    void Run();
    // Safe from any thread.
    void Stop();
    bool Running() const;

private:
    void Answer(httplib::Response& res, int status, const std::string& body);
    bool Limited(const httplib::Request& req, httplib::Response& res, bool post, const char* failure);
    void PostScore(const httplib::Request& req, httplib::Response& res);
    void Ranking(const httplib::Request& req, httplib::Response& res, ListKind kind);
    void Goal(const httplib::Request& req, httplib::Response& res, bool mission);
    void Refuse(const httplib::Request& req, const std::string& script, const std::string& why);
    std::vector<RankRow> TopRows(ListKind kind, const std::string& country, int limit);
    void WebPage(const httplib::Request& req, httplib::Response& res, ListKind kind,
                 const std::string& country);
    void WebTop(const httplib::Request& req, httplib::Response& res);
    void WebStatic(const httplib::Request& req, httplib::Response& res);

    ServerOptions options_;
    Store& store_;
    Log& log_;
    std::function<std::time_t()> clock_;
    RateLimiter limiter_;
    TopCache cache_;
    DailyGoals goals_;
    WebBoard web_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = -1;
};

}  // namespace tb::scores
