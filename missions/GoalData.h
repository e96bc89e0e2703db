#pragma once
// The mission and challenge data strings the score server hands out, read once and checked as a
// whole: a string the game could not carry out (a field missing, an index past the scene's lists, a
// goal of nothing, a range upside down, a number that is not plain digits) is refused, so it never
// reaches the run as a goal that cannot be met.
//
//     mission:   free;free;ITEM;COUNT;REWARD;AMOUNT
//     challenge: free;free;WORD;REWARD;MIN,MAX      (amount drawn from [MIN, MAX), MIN when equal)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

inline constexpr int kRewardKinds = 5;  // coins, keys, hoverboards, head starts, score boosters

struct MissionGoal {
    int item = 0;    // index into the mission item list
    int count = 0;   // items to collect in one run
    int reward = 0;  // reward kind
    int amount = 0;  // reward amount
};

struct ChallengeGoal {
    std::vector<std::string> letters;  // the word, one character (UTF-8 sequence) each
    int reward = 0;
    int minAmount = 0;  // inclusive
    int maxAmount = 0;  // exclusive, unless equal to minAmount
};

// itemKinds: the size of the scene's mission item list.
std::optional<MissionGoal> ParseMission(std::string_view data, size_t itemKinds, std::string& why);
// letters: the letters that have a track model; a word of any other letter could never be spelt.
std::optional<ChallengeGoal> ParseChallenge(std::string_view data, const std::vector<std::string>& letters,
                                            std::string& why);

// The characters of UTF-8 text, each as its own string; a broken sequence counts as nothing.
std::optional<std::vector<std::string>> SplitCharacters(std::string_view text);

std::vector<std::string_view> SplitFields(std::string_view data, char separator);

}  // namespace tb
