/*
 * Decides per client whether a request may pass, refilling that client's two token buckets from
 * the time since its last call and then charging them, all under one mutex.
 */
#include "server/scores/RateLimiter.h"

#include <algorithm>

namespace tb::scores {

RateLimiter::RateLimiter(double requestsPerSecond, double requestBurst, double postsPerMinute,
                         double postBurst)
    : rps_(requestsPerSecond),
      burst_(std::max(requestBurst, 1.0)),
      ppm_(postsPerMinute),
      postBurst_(std::max(postBurst, 1.0)) {}

bool RateLimiter::Allow(const std::string& client, bool post, Clock::time_point now) {
    if (rps_ <= 0 && (!post || ppm_ <= 0)) return true;
    std::lock_guard lock(mutex_);
    Prune(now);
    auto [it, fresh] = clients_.try_emplace(client);
    Bucket& b = it->second;
    if (fresh) {
        b.requests = burst_;
        b.posts = postBurst_;
    } else {
        double seconds = std::chrono::duration<double>(now - b.last).count();
        // At 20 per second, half a second adds 10 tokens, up to the burst.
        b.requests = std::min(burst_, b.requests + seconds * rps_);
        b.posts = std::min(postBurst_, b.posts + seconds * ppm_ / 60.0);
    }
    b.last = now;
    if (rps_ > 0) {
        if (b.requests < 1) return false;
    }
    // Requests are charged last, so a post refused here costs no request token.
    if (post && ppm_ > 0) {
        if (b.posts < 1) return false;
        b.posts -= 1;
    }
    if (rps_ > 0) b.requests -= 1;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    // A client idle this long has refilled its buckets anyway.
    if (now - lastPrune_ < std::chrono::seconds(60)) return;
    // Runs with the mutex held, and before Allow looks up its client.
    lastPrune_ = now;
    for (auto it = clients_.begin(); it != clients_.end();)
        it = now - it->second.last > std::chrono::minutes(10) ? clients_.erase(it) : std::next(it);
}

}  // namespace tb::scores
