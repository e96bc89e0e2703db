#pragma once
// The answers of the top lists, kept so that reads do not reach the database each time. A post
// drops exactly the lists it can change: those that show the player, and those of its kind (and
// country) that it could enter. A time limit bounds how stale a list can get through writes this
// process does not see (another server on the same PostgreSQL, the admin command).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/scores/Store.h"

namespace tb::scores {

enum class ListKind { World, Country, Race };

class TopCache {
public:
    using Clock = std::chrono::steady_clock;
    explicit TopCache(std::chrono::milliseconds ttl) : ttl_(ttl) {}

    // The answer text for the list, from the cache or from `load` (whose rows it keeps).
    std::string Get(ListKind kind, const std::string& country, int limit,
                    const std::function<std::vector<RankRow>()>& load);
    // The same list's rows (the web page shows more of them than the game's text carries); it
    // shares the entry with Get().
    using Rows = std::shared_ptr<const std::vector<RankRow>>;
    Rows GetRows(ListKind kind, const std::string& country, int limit,
                 const std::function<std::vector<RankRow>()>& load);
    // After a stored post.
    void Invalidate(const PlayerPost& post, const PostOutcome& outcome);
    void Clear();

    // The ranking text: "name;avatar;value" rows joined by "\n", nothing after the last.
    static std::string Format(const std::vector<RankRow>& rows);

private:
    struct Entry {
        ListKind kind;
        std::string country;
        std::string answer;
        Rows rows;
        int64_t lowest = 0;
        bool full = false;
        Clock::time_point expires;
    };
    // What a stored post changed, as far as the lists care.
    struct Change {
        std::string idUser;
        std::string country;
        int64_t bestScore = 0;
        int64_t wins = 0;
        bool won = false;
    };
    static std::string Key(ListKind kind, const std::string& country, int limit);
    Entry Lookup(ListKind kind, const std::string& country, int limit,
                 const std::function<std::vector<RankRow>()>& load);
    static bool Affects(const Entry& e, const Change& c);

    std::chrono::milliseconds ttl_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    // The changes of the last posts, numbered: a list loaded while one of them was stored may
    // predate it, so it is kept only when none of those changes affects it.
    std::vector<Change> recent_;
    uint64_t nextChange_ = 0;  // number of the change after the newest in recent_
    static constexpr size_t kRecent = 4096;
};

}  // namespace tb::scores
