#pragma once
// Checks on everything a client sends, and on the mission and challenge strings the server hands
// out (which the game checks the same way before it accepts them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb::scores {

// The data sets a client may name in "table".
inline constexpr std::string_view kScoreTable = "useTrundlebolt";
inline constexpr std::string_view kMissionsTable = "MissionsZefa";
inline constexpr std::string_view kChallengeTable = "ChallengeZefa";

// The characters that survive the game's enciphered save; goal strings use no others.
inline constexpr std::string_view kSaveCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";

inline constexpr size_t kMaxNameCharacters = 32;
inline constexpr size_t kMaxAvatarBytes = 512;
inline constexpr size_t kMaxIdBytes = 128;
inline constexpr size_t kMaxSecretBytes = 256;
inline constexpr size_t kMinSecretBytes = 8;
inline constexpr int64_t kMaxTallyPerPost = 100;
inline constexpr int kMaxLimit = 100;

// A whole decimal number of digits only, from 0 to max; nothing else ("+1", "1.0", " 1", "1e3").
std::optional<int64_t> ParseCount(std::string_view text, int64_t max);

// The name as shown: control characters and ";" (the answers' field separator) removed, spaces
// trimmed at both ends. nullopt when the text is not UTF-8 or is longer than 32 characters after
// cleaning.
std::optional<std::string> CleanName(std::string_view name);
// "Null" or an http:// or https:// address of at most 512 bytes without spaces, control
// characters or ";".
bool ValidAvatar(std::string_view avatar);
// "Null" or two ASCII letters.
bool ValidCountry(std::string_view country);
// A device identifier: 1 to 128 printable ASCII characters, not ";", not "Null".
bool ValidIdUser(std::string_view id);

// The stored form of a client's secret: a SHA-256 of the secret bound to its id, in hex.
std::string HashSecret(std::string_view idUser, std::string_view secret);

// What the game accepts as a goal, and the scene's lists the indexes must fall in.
struct GoalRules {
    int missionKinds = 5;                                // entries of the game's mission item list
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // letters the game has track models for
};

// Six fields: two free ones of save characters, item kind < missionKinds, a count >= 1, a reward
// kind 0..4, an amount >= 1. `why` says what was wrong.
bool ValidMission(std::string_view data, const GoalRules& rules, std::string& why);
// Five fields: two free ones, a word of rules.letters, a reward kind 0..4, "min,max" with
// 1 <= min <= max.
bool ValidChallenge(std::string_view data, const GoalRules& rules, std::string& why);

}  // namespace tb::scores
