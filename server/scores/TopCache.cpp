/*
 * Answers top-list requests from memory and loads a list only when its entry is absent or expired.
 * Get and GetRows both go through Lookup, which queries without the lock and then checks the
 * changes that Invalidate recorded meanwhile before it keeps the result. One mutex guards the
 * entries, the recent changes and their running number.
 */
#include "server/scores/TopCache.h"

#include <algorithm>

namespace tb::scores {

std::string TopCache::Format(const std::vector<RankRow>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) out += '\n';
        out += rows[i].name;
        out += ';';
        out += rows[i].avatar;
        out += ';';
        out += std::to_string(rows[i].value);
    }
    return out;
}

std::string TopCache::Key(ListKind kind, const std::string& country, int limit) {
    return std::to_string(static_cast<int>(kind)) + ':' + std::to_string(limit) + ':' + country;
}

// A player already in the list always affects it, as name, avatar or country may have changed.
// Otherwise the post must be able to enter: a list with fewer rows than its limit takes anyone, a
// full one only a value above its lowest. With a lowest of 500, a newcomer at 500 ranks behind and
// changes nothing.
bool TopCache::Affects(const Entry& e, const Change& c) {
    for (const auto& r : *e.rows)
        if (r.idUser == c.idUser) return true;
    switch (e.kind) {
        case ListKind::World:
            return !e.full || c.bestScore > e.lowest;
        case ListKind::Country:
            return e.country == c.country && (!e.full || c.bestScore > e.lowest);
        case ListKind::Race:
            return c.won && (!e.full || c.wins > e.lowest);
    }
    return true;
}

TopCache::Entry TopCache::Lookup(ListKind kind, const std::string& country, int limit,
                                 const std::function<std::vector<RankRow>()>& load) {
    std::string key = Key(kind, country, limit);
    uint64_t started = 0;
    // Taken before the load, so the time the query needs counts towards the entry's age.
    auto now = Clock::now();
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.expires > now) return it->second;
        started = nextChange_;
    }
    // Runs without the lock, so a slow query does not hold up other lists; two threads may load
    // the same list at once.
    auto rows = std::make_shared<std::vector<RankRow>>(load());
    Entry loaded{kind, country, Format(*rows), rows, 0, static_cast<int>(rows->size()) >= limit, now + ttl_};
    if (!rows->empty()) loaded.lowest = rows->back().value;
    if (ttl_.count() <= 0) return loaded;
    std::lock_guard lock(mutex_);
    // If loading began at number 10 and the next is now 13, the last three changes are checked.
    // When more were missed than are still kept, the list goes to the caller but not into the
    // cache.
    uint64_t missed = nextChange_ - started;
    if (missed > recent_.size()) return loaded;
    for (size_t i = recent_.size() - missed; i < recent_.size(); ++i)
        if (Affects(loaded, recent_[i])) return loaded;
    entries_[key] = loaded;
    return loaded;
}

std::string TopCache::Get(ListKind kind, const std::string& country, int limit,
                          const std::function<std::vector<RankRow>()>& load) {
    return Lookup(kind, country, limit, load).answer;
}

TopCache::Rows TopCache::GetRows(ListKind kind, const std::string& country, int limit,
                                 const std::function<std::vector<RankRow>()>& load) {
    return Lookup(kind, country, limit, load).rows;
}

void TopCache::Invalidate(const PlayerPost& post, const PostOutcome& outcome) {
    Change c{post.idUser, post.country, outcome.bestScore, outcome.wins, post.win > 0};
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();)
        it = Affects(it->second, c) ? entries_.erase(it) : std::next(it);
    // Dropping the older half at once spares a shift of the vector on each post; nextChange_ still
    // counts the dropped ones.
    if (recent_.size() >= kRecent) recent_.erase(recent_.begin(), recent_.begin() + kRecent / 2);
    recent_.push_back(std::move(c));
    ++nextChange_;
}

void TopCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    recent_.clear();
    // Loads under way see more missed changes than are kept, and are not cached.
    nextChange_ += kRecent + 1;
}

}  // namespace tb::scores
