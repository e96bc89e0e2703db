#pragma once
// Per-client limits, so that one client cannot flood the tables: a token bucket of requests per
// second and one of posts per minute, keyed by the client's address.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tb::scores {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // 0 turns a limit off.
    RateLimiter(double requestsPerSecond, double requestBurst, double postsPerMinute, double postBurst);

    // True when the client may make this request (and uses up its share).
    bool Allow(const std::string& client, bool post, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double requests = 0;
        double posts = 0;
        Clock::time_point last;
    };
    void Prune(Clock::time_point now);

    double rps_, burst_, ppm_, postBurst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> clients_;
    Clock::time_point lastPrune_{};
};

}  // namespace tb::scores
