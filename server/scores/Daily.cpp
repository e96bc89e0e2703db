/*
 * Produces the daily mission and the daily word challenge as lines of text for a UTC day. Pick
 * looks first in the overrides read from the admin file, then falls back on a rule that draws from
 * the seed and the day alone, so equal seeds and rules give equal goals without anything being
 * stored. The file is looked at during each request and reread when its time stamp differs. One
 * mutex guards the overrides and the load state, so ReloadIfChanged runs with it held.
 */
#include "server/scores/Daily.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace tb::scores {

namespace {

// The SplitMix64 step, with arithmetic that wraps at 64 bits. Changing a constant changes the
// goals of every day.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A small generator of its own, so that a seed gives the same goals on every build and machine.
class Draw {
public:
    // The kind keeps the mission's draws (1) apart from the challenge's (2) on the same day.
    Draw(uint64_t seed, int day, uint64_t kind)
        : state_(Mix(seed ^ Mix(static_cast<uint64_t>(day) * 31 + kind))) {}
    // Uniform from lo to hi inclusive (the tiny modulo bias does not matter for goals).
    int64_t Between(int64_t lo, int64_t hi) {
        // Needs hi >= lo. Between(3, 10) has 8 values, so a state of 21 gives 3 + 5 = 8.
        state_ = Mix(state_);
        return lo + static_cast<int64_t>(state_ % static_cast<uint64_t>(hi - lo + 1));
    }

private:
    uint64_t state_;
};

// Reward kinds: 0 coins, 1 keys, 2 hoverboards, 3 headstarts, 4 score boosters.
int64_t MissionAmount(Draw& d, int64_t kind) {
    switch (kind) {
        case 0:
            return d.Between(2, 10) * 100;
        case 1:
            return d.Between(1, 3);
        case 2:
            return d.Between(1, 3);
        default:
            return d.Between(1, 2);
    }
}

// The order matters as well as the words: the challenge picks by position, so an insertion shifts
// later picks.
const char* const kWords[] = {"BOLT", "RUN",   "JUMP",  "COIN",  "TRAIN",  "BUS",    "DASH",  "ZOOM",
                              "RAIL", "HOVER", "SPEED", "TRACK", "MAGNET", "ROCKET", "BOARD", "SPRINT"};

}  // namespace

// 1 May 2024 becomes 20240501. No date gives 0, which leaves that key free for the default
// override.
int DayNumber(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Each draw moves the generator on, so the order of these statements is part of the rule. Item 4,
// count 7 and 600 coins on that day read "20240501;daily;4;7;0;600".
std::string RuleMission(int day, uint64_t seed, const GoalRules& rules) {
    Draw d(seed, day, 1);
    int64_t item = d.Between(0, rules.missionKinds - 1);
    int64_t count = d.Between(3, 10);
    int64_t reward = d.Between(0, 4);
    int64_t amount = MissionAmount(d, reward);
    std::ostringstream s;
    s << day << ";daily;" << item << ';' << count << ';' << reward << ';' << amount;
    return s.str();
}

std::string RuleChallenge(int day, uint64_t seed, const GoalRules& rules) {
    Draw d(seed, day, 2);
    std::vector<std::string> words;
    // Keeps a word only if each of its characters is among the game's letters.
    for (const char* w : kWords)
        if (std::string_view(w).find_first_not_of(rules.letters) == std::string_view::npos)
            words.emplace_back(w);
    std::string word;
    if (!words.empty()) {
        word = words[static_cast<size_t>(d.Between(0, static_cast<int64_t>(words.size()) - 1))];
    } else {
        // The game's letters spell none of the words: three of its letters will do.
        for (int i = 0; i < 3; ++i)
            word += rules.letters[static_cast<size_t>(
                d.Between(0, static_cast<int64_t>(rules.letters.size()) - 1))];
    }
    int64_t reward = d.Between(0, 4);
    // Coins might give "300,500", so 300 to 499; other rewards start at 1 with a max of 2 to 4, so
    // at most 3 pieces.
    int64_t min = reward == 0 ? d.Between(1, 5) * 100 : 1;
    // The game draws from min up to but not including max.
    int64_t max = reward == 0 ? min + d.Between(1, 5) * 100 : d.Between(2, 4);
    std::ostringstream s;
    s << day << ";daily;" << word << ';' << reward << ';' << min << ',' << max;
    return s.str();
}

DailyGoals::DailyGoals(uint64_t seed, GoalRules rules, std::filesystem::path adminFile, Log log)
    : seed_(seed), rules_(std::move(rules)), file_(std::move(adminFile)), log_(std::move(log)) {}

std::string DailyGoals::Mission(std::time_t now) { return Pick(true, now); }
std::string DailyGoals::Challenge(std::time_t now) { return Pick(false, now); }

std::string DailyGoals::Pick(bool mission, std::time_t now) {
    int day = DayNumber(now);
    std::lock_guard lock(mutex_);
    ReloadIfChanged();
    // An override for the exact day wins over the default one, stored under 0.
    for (int key : {day, 0}) {
        auto it = overrides_.find({key, mission});
        if (it != overrides_.end()) return it->second;
    }
    return mission ? RuleMission(day, seed_, rules_) : RuleChallenge(day, seed_, rules_);
}

void DailyGoals::ReloadIfChanged() {
    if (file_.empty()) return;
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(file_, ec);
    // Clearing loaded_ logs the loss only once and forces a load when the file returns, even with
    // its old time stamp.
    if (ec) {
        if (loaded_) log_("goals file " + file_.string() + " is gone; the daily rule applies again");
        overrides_.clear();
        loaded_ = false;
        return;
    }
    // Any difference counts, not only a newer time, so restoring an older file works too.
    if (loaded_ && stamp == loadedTime_) return;
    loaded_ = true;
    // The stamp was taken before reading, so a write during the read shows up as a difference next
    // time.
    loadedTime_ = stamp;
    overrides_.clear();
    std::ifstream in(file_);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        // A fourth field means the data held a space, and the line is refused below.
        std::string date, kind, data, extra;
        fields >> date >> kind >> data >> extra;
        std::string where = file_.string() + ":" + std::to_string(number) + ": ";
        int day = 0;
        if (date != "default") {
            int y = 0, m = 0, d = 0;
            char a = 0, b = 0;
            std::istringstream ds(date);
            // The length check demands leading zeros: "2024-5-1" is refused.
            if (date.size() != 10 || !(ds >> y >> a >> m >> b >> d) || a != '-' || b != '-' || m < 1 ||
                m > 12 || d < 1 || d > 31) {
                log_(where + "the date must be YYYY-MM-DD or default, not '" + date + "'; line skipped");
                continue;
            }
            day = y * 10000 + m * 100 + d;
        }
        if ((kind != "mission" && kind != "challenge") || data.empty() || !extra.empty()) {
            log_(where + "expected 'DATE mission|challenge DATA' (DATA without spaces); line skipped");
            continue;
        }
        bool mission = kind == "mission";
        std::string why;
        // Checking at load time means a bad line costs only itself; the day falls back on the
        // default or the rule.
        if (!(mission ? ValidMission(data, rules_, why) : ValidChallenge(data, rules_, why))) {
            log_(where + "the game would refuse this " + kind + ": " + why + "; line skipped");
            continue;
        }
        // A later line for the same day and kind replaces the earlier one.
        overrides_[{day, mission}] = data;
    }
    log_("goals file " + file_.string() + ": " + std::to_string(overrides_.size()) + " goal(s) loaded");
}

}  // namespace tb::scores
