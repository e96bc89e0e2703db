#pragma once
// The mission and the challenge of the day: made by a seeded rule from the date, unless the admin
// file names one for that day.
//
// Admin file, one goal a line ("#" starts a comment):
//   2027-01-02 mission 20270102;summer;2;10;0;500
//   2027-01-02 challenge 20270102;summer;BOLT;1;2,5
//   default mission ...        (every day the file names no mission for)
// It is read again when it changes; a line that the game would refuse is logged and skipped.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "server/scores/Validation.h"

namespace tb::scores {

// A day as YYYYMMDD in UTC (the game's players live in every time zone; one rule for all).
int DayNumber(std::time_t when);

std::string RuleMission(int day, uint64_t seed, const GoalRules& rules);
std::string RuleChallenge(int day, uint64_t seed, const GoalRules& rules);

class DailyGoals {
public:
    using Log = std::function<void(const std::string&)>;
    DailyGoals(uint64_t seed, GoalRules rules, std::filesystem::path adminFile, Log log);

    std::string Mission(std::time_t now);
    std::string Challenge(std::time_t now);

private:
    std::string Pick(bool mission, std::time_t now);
    void ReloadIfChanged();

    uint64_t seed_;
    GoalRules rules_;
    std::filesystem::path file_;
    Log log_;
    std::mutex mutex_;
    std::filesystem::file_time_type loadedTime_{};
    bool loaded_ = false;
    std::time_t lastCheck_ = 0;
    // Day (or 0 for "default") and kind -> data.
    std::map<std::pair<int, bool>, std::string> overrides_;
};

}  // namespace tb::scores
