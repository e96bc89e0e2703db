/*
 * Turns separated text into goals the game can use, or into a reason why it cannot. ParseMission
 * and ParseChallenge cut the string with SplitFields, read the numeric fields with Number and stop
 * at the first rule broken, leaving the reason in why through Fail. A goal is built only after the
 * last check, so a caller never gets one half filled, and why is left alone on success. The first
 * two fields are counted but not read.
 */
#include "missions/GoalData.h"

#include <algorithm>

namespace tb {
namespace {

// Plain decimal digits, short enough that the value stays an int.
std::optional<int> Number(std::string_view field) {
    // Nine digits reach 999999999, which fits a 32-bit int; ten could pass 2147483647. Signs and
    // spaces are refused below, so a result is never negative.
    if (field.empty() || field.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

}  // namespace

// Empty fields are kept: "a;;b" gives three fields and an empty string gives one empty field. The
// results are views into data, so that text must outlive them.
std::vector<std::string_view> SplitFields(std::string_view data, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t end = data.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(data.substr(start));
            return fields;
        }
        fields.push_back(data.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<std::vector<std::string>> SplitCharacters(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        // The lead byte gives the length of the sequence: 0xC3 masked with 0xE0 is 0xC0, so two
        // bytes. Continuation bytes, 0xC0, 0xC1 and values above 0xF4 cannot begin a valid
        // character and are refused.
        if (lead < 0x80)
            length = 1;
        else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return std::nullopt;
        // This must come before the loop, which would otherwise read past the end of a sequence
        // cut short.
        if (i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        }
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<MissionGoal> ParseMission(std::string_view data, size_t itemKinds, std::string& why) {
    const auto fields = SplitFields(data, ';');
    if (fields.size() != 6) {
        Fail(why, "has " + std::to_string(fields.size()) + " fields, not 6");
        return std::nullopt;
    }
    const auto item = Number(fields[2]);
    const auto count = Number(fields[3]);
    const auto reward = Number(fields[4]);
    const auto amount = Number(fields[5]);
    if (!item || !count || !reward || !amount) {
        Fail(why, "has a field 2 to 5 that is not a plain number");
        return std::nullopt;
    }
    // Number gives no negatives, so the cast keeps the value. With 4 kinds the items 0 to 3 pass;
    // with none, every mission is refused.
    if (static_cast<size_t>(*item) >= itemKinds) {
        Fail(why, "names item kind " + std::to_string(*item) + " of " + std::to_string(itemKinds));
        return std::nullopt;
    }
    if (*count <= 0) {
        Fail(why, "asks for no items");
        return std::nullopt;
    }
    if (*reward >= kRewardKinds) {
        Fail(why, "names reward kind " + std::to_string(*reward));
        return std::nullopt;
    }
    return MissionGoal{*item, *count, *reward, *amount};
}

std::optional<ChallengeGoal> ParseChallenge(std::string_view data, const std::vector<std::string>& letters,
                                            std::string& why) {
    const auto fields = SplitFields(data, ';');
    if (fields.size() != 5) {
        Fail(why, "has " + std::to_string(fields.size()) + " fields, not 5");
        return std::nullopt;
    }
    auto word = SplitCharacters(fields[2]);
    if (!word) {
        Fail(why, "has a word that is not UTF-8 text");
        return std::nullopt;
    }
    if (word->empty()) {
        Fail(why, "has an empty word");
        return std::nullopt;
    }
    // Letters are compared byte for byte, so a lower case letter does not match its capital.
    for (const std::string& letter : *word) {
        if (std::find(letters.begin(), letters.end(), letter) == letters.end()) {
            Fail(why, "has the letter \"" + letter + "\", which the track cannot show");
            return std::nullopt;
        }
    }
    const auto reward = Number(fields[3]);
    const auto range = SplitFields(fields[4], ',');
    // The size is tested before indexing: "5" gives one part and would have no range[1]. Both
    // numbers then stay empty and the check below refuses the string.
    const auto low = range.size() == 2 ? Number(range[0]) : std::nullopt;
    const auto high = range.size() == 2 ? Number(range[1]) : std::nullopt;
    if (!reward || !low || !high) {
        Fail(why, "has a reward kind or an amount range that is not plain numbers");
        return std::nullopt;
    }
    if (*reward >= kRewardKinds) {
        Fail(why, "names reward kind " + std::to_string(*reward));
        return std::nullopt;
    }
    // Equal ends pass, so "5,5" is a fixed amount, while "10,5" is refused.
    if (*low > *high) {
        Fail(why, "has an amount range whose minimum is above its maximum");
        return std::nullopt;
    }
    return ChallengeGoal{std::move(*word), *reward, *low, *high};
}

}  // namespace tb
