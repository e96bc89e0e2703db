// The daily mission and challenge: every string the rule makes is one the game accepts and keeps
// through its enciphered save, and the game's checks refuse what it would refuse.

#include <gtest/gtest.h>

#include <set>

#include "server/scores/Daily.h"
#include "server/scores/Validation.h"

namespace tb::scores {
namespace {

int Day(int offset) {
    std::time_t t = 1798848000 + static_cast<std::time_t>(offset) * 86400;
    return DayNumber(t);
}

TEST(GoalsTest, EveryRuleStringPassesTheGamesChecksOnEveryDay) {
    const GoalRules ruleSets[] = {GoalRules{}, GoalRules{1, "AB"}, GoalRules{12, "XYZ0"},
                                  GoalRules{3, "BOLTRUN"}};
    for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{20270101}, uint64_t{1} << 40}) {
        for (const auto& rules : ruleSets) {
            std::set<std::string> missions;
            for (int d = 0; d < 800; ++d) {
                int day = Day(d);
                std::string m = RuleMission(day, seed, rules);
                std::string c = RuleChallenge(day, seed, rules);
                std::string why;
                SCOPED_TRACE("seed " + std::to_string(seed) + " day " + std::to_string(day) + ": " + m +
                             " / " + c);
                EXPECT_TRUE(ValidMission(m, rules, why)) << why;
                EXPECT_TRUE(ValidChallenge(c, rules, why)) << why;
                EXPECT_EQ(m.find_first_not_of(kSaveCharacters), std::string::npos);
                EXPECT_EQ(c.find_first_not_of(kSaveCharacters), std::string::npos);
                // The game refuses yesterday's completed goal only on the same day: each day's
                // string differs.
                EXPECT_TRUE(missions.insert(m).second);
                EXPECT_EQ(RuleMission(day, seed, rules), m) << "the rule is not repeatable";
            }
        }
    }
}

TEST(GoalsTest, TheChecksRefuseWhatTheGameCannotUse) {
    const GoalRules rules{5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    struct Case {
        const char* data;
        bool mission;
        bool ok;
    };
    const Case cases[] = {
        {"20270102;daily;2;3;0;250", true, true},
        {"a;b;4;1;4;1", true, true},
        {"a;b;2;3;0", true, false},        // five fields
        {"a;b;2;3;0;250;x", true, false},  // seven
        {"a;b;5;3;0;250", true, false},    // no such item kind
        {"a;b;2;0;0;250", true, false},    // nothing to collect
        {"a;b;2;3;5;250", true, false},    // no such reward
        {"a;b;2;3;0;", true, false},       // empty amount
        {"a;b;2;+3;0;250", true, false},   // not digits only
        {"a b;c;2;3;0;250", true, false},  // a space does not survive the save
        {"a;b:c;2;3;0;250", true, false},  // nor a colon
        {"x;y;BUS;1;1,3", false, true},
        {"x;y;BUS;1;5,5", false, true},
        {"x;y;BUS;1;1,3;z", false, false},  // six fields
        {"x;y;bus;1;1,3", false, false},    // letters the game has no models for
        {"x;y;;1;1,3", false, false},       // no word
        {"x;y;BUS;9;1,3", false, false},    // no such reward
        {"x;y;BUS;1;3,1", false, false},    // min above max
        {"x;y;BUS;1;3", false, false},      // no range
        {"x;y;BUS;1;0,3", false, false},    // a reward of nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        std::string why;
        EXPECT_EQ(c.mission ? ValidMission(c.data, rules, why) : ValidChallenge(c.data, rules, why), c.ok)
            << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(GoalsTest, NamesAndFieldsAreCleanedOrRefused) {
    EXPECT_EQ(CleanName("  Zoë;\x7F\xC2\x85 "), "Zoë");
    EXPECT_EQ(CleanName(std::string(32, 'x') + "\n"), std::string(32, 'x'));
    EXPECT_EQ(CleanName("日本語の名前"), "日本語の名前");
    EXPECT_FALSE(CleanName(std::string(33, 'x')));
    EXPECT_FALSE(CleanName("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(CleanName("\xC0\xAF"));      // an overlong form
    EXPECT_FALSE(CleanName("\xE6\x97"));      // cut short
    EXPECT_EQ(ParseCount("0", 5), 0);
    EXPECT_EQ(ParseCount("5", 5), 5);
    EXPECT_FALSE(ParseCount("6", 5));
    EXPECT_FALSE(ParseCount("9999999999999999999999", INT64_MAX));
    EXPECT_NE(HashSecret("a", "secret"), HashSecret("b", "secret"));
    EXPECT_EQ(HashSecret("a", "secret").size(), 64u);
}

}  // namespace
}  // namespace tb::scores
