// Reading the goal strings: what the game can carry out is read field by field, everything else is
// refused with a reason, so that no saved or fetched string becomes a goal that cannot be met.

#include <gtest/gtest.h>

#include "missions/GoalData.h"

namespace tb {
namespace {

const std::vector<std::string> kLetters = {"A", "B", "O", "L", "S", "T", "U", "\xC3\x9C", "\xE3\x81\x82"};

TEST(GoalData, MissionStrings) {
    struct Case {
        const char* data;
        std::optional<MissionGoal> goal;
    };
    const Case cases[] = {
        {"a;b;2;3;0;250", MissionGoal{2, 3, 0, 250}},
        {"20270102;daily;4;10;4;1", MissionGoal{4, 10, 4, 1}},
        {";;0;1;1;0", MissionGoal{0, 1, 1, 0}},  // free fields may be empty; a reward of 0 still pays
        {"a;b;2;3;0", std::nullopt},             // five fields
        {"a;b;2;3;0;250;x", std::nullopt},       // seven
        {"", std::nullopt},
        {"null", std::nullopt},
        {"a;b;5;3;0;250", std::nullopt},   // past the five item kinds
        {"a;b;2;0;0;250", std::nullopt},   // nothing to collect
        {"a;b;2;3;5;250", std::nullopt},   // no such reward kind
        {"a;b;2;3;0;", std::nullopt},      // empty amount
        {"a;b;;3;0;250", std::nullopt},    // empty item kind
        {"a;b;2;-3;0;250", std::nullopt},  // a sign is not a digit
        {"a;b;2; 3;0;250", std::nullopt},
        {"a;b;2;3x;0;250", std::nullopt},
        {"a;b;2;3;0;9999999999", std::nullopt},  // would not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::string why;
        const auto goal = ParseMission(c.data, 5, why);
        ASSERT_EQ(goal.has_value(), c.goal.has_value()) << why;
        if (!goal) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(goal->item, c.goal->item);
        EXPECT_EQ(goal->count, c.goal->count);
        EXPECT_EQ(goal->reward, c.goal->reward);
        EXPECT_EQ(goal->amount, c.goal->amount);
    }
}

TEST(GoalData, ChallengeStrings) {
    struct Case {
        const char* data;
        std::vector<std::string> letters;  // empty: refused
        int reward = 0, low = 0, high = 0;
    };
    const Case cases[] = {
        {"x;y;BUS;1;1,3", {"B", "U", "S"}, 1, 1, 3},
        {"x;y;BOLT;0;5,5", {"B", "O", "L", "T"}, 0, 5, 5},
        // Letters are characters: a two-byte and a three-byte one each count once.
        {"x;y;\xC3\x9C"
         "B\xE3\x81\x82;4;0,2",
         {"\xC3\x9C", "B", "\xE3\x81\x82"},
         4,
         0,
         2},
        {"x;y;BUS;1;1,3;z", {}},  // six fields
        {"x;y;BUS;1", {}},        // four
        {"x;y;;1;1,3", {}},       // no word
        {"x;y;BUZ;1;1,3", {}},    // no track model for Z
        {"x;y;bus;1;1,3", {}},    // nor for small letters
        {"x;y;B\xC3;1;1,3", {}},  // a broken character
        {"x;y;BUS;5;1,3", {}},    // no such reward
        {"x;y;BUS;1;3,1", {}},    // minimum above maximum
        {"x;y;BUS;1;3", {}},      // one bound
        {"x;y;BUS;1;1,2,3", {}},
        {"x;y;BUS;1;1,", {}},
        {"x;y;BUS;a;1,3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::string why;
        const auto goal = ParseChallenge(c.data, kLetters, why);
        ASSERT_EQ(goal.has_value(), !c.letters.empty()) << why;
        if (!goal) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(goal->letters, c.letters);
        EXPECT_EQ(goal->reward, c.reward);
        EXPECT_EQ(goal->minAmount, c.low);
        EXPECT_EQ(goal->maxAmount, c.high);
    }
}

}  // namespace
}  // namespace tb
