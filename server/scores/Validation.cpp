/*
 * Decides whether client fields and goal strings are acceptable, and derives the stored hash of a
 * secret. The checks of single fields stand alone and keep no state. ValidMission and
 * ValidChallenge split their string at the semicolons, then check field by field and stop at the
 * first failure, which is the one that the reason text names. Numbers go through ParseCount, which
 * refuses signs, spaces and fractions.
 */
#include "server/scores/Validation.h"

#include <openssl/evp.h>

#include <vector>

namespace tb::scores {

std::optional<int64_t> ParseCount(std::string_view text, int64_t max) {
    // Eighteen digits give at most 999999999999999999, which fits in int64_t, so the loop cannot
    // overflow before v is compared with max. Leading zeros pass: 007 is 7.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

namespace {

// Decodes one UTF-8 sequence at `at`; false on a malformed, overlong or surrogate sequence.
bool NextCodePoint(std::string_view s, size_t& at, uint32_t& cp) {
    // The lead byte tells how many continuation bytes follow and gives the top bits of the code
    // point. The caller must pass a position inside the text; it moves past the sequence only on
    // success.
    auto b = static_cast<unsigned char>(s[at]);
    int extra = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The last continuation byte must lie inside the text, or the loop below would read past its
    // end.
    if (at + static_cast<size_t>(extra) >= s.size() && extra > 0) return false;
    for (int i = 1; i <= extra; ++i) {
        auto c = static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The smallest value for each length rules out overlong forms: the bytes C0 AF decode to 0x2F,
    // which is below 0x80 and should have been one byte.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    at += static_cast<size_t>(extra) + 1;
    return true;
}

// Gives one part more than there are separators and keeps empty ones: "a;;b" has three parts, ""
// has one. The exact field counts of the goal checks rely on that. The parts point into s and must
// not outlive its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

bool OnlySaveCharacters(std::string_view s) {
    return s.find_first_not_of(kSaveCharacters) == std::string_view::npos;
}

bool CheckFreeFields(std::string_view a, std::string_view b, std::string& why) {
    if (!OnlySaveCharacters(a) || !OnlySaveCharacters(b)) {
        why = "fields 0 and 1 may hold only digits, letters and - . , /";
        return false;
    }
    return true;
}

bool CheckNumber(std::string_view field, int64_t min, int64_t max, const char* what, std::string& why) {
    // A value above max already comes back as nullopt, so only the minimum is left to compare.
    auto v = ParseCount(field, max);
    if (!v || *v < min) {
        why = std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
              std::to_string(max) + ", not '" + std::string(field) + "'";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> CleanName(std::string_view name) {
    std::string out;
    size_t characters = 0;
    size_t at = 0;
    while (at < name.size()) {
        size_t start = at;
        uint32_t cp = 0;
        if (!NextCodePoint(name, at, cp)) return std::nullopt;
        // Dropped characters, among them the C1 controls 0x80 to 0x9F, do not count towards the
        // length.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == ';') continue;
        out.append(name.substr(start, at - start));
        ++characters;
    }
    size_t first = out.find_first_not_of(' ');
    // Nothing or only spaces left is a valid, empty name, unlike nullopt, which refuses the text.
    if (first == std::string::npos) return std::string();
    size_t last = out.find_last_not_of(' ');
    // Each trimmed space is one byte and one character, so byte positions can be taken from the
    // character count. For two spaces, "Bo" and one space, 5 - (2 + 1) leaves 2.
    characters -= first + (out.size() - 1 - last);
    if (characters > kMaxNameCharacters) return std::nullopt;
    return out.substr(first, last - first + 1);
}

bool ValidAvatar(std::string_view avatar) {
    if (avatar == "Null") return true;
    if (avatar.size() > kMaxAvatarBytes) return false;
    if (avatar.rfind("http://", 0) != 0 && avatar.rfind("https://", 0) != 0) return false;
    for (char c : avatar) {
        // As an unsigned value, a byte from 0x80 up is not mistaken for a control character where
        // char is signed.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == ';') return false;
    }
    return true;
}

bool ValidCountry(std::string_view country) {
    if (country == "Null") return true;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return country.size() == 2 && letter(country[0]) && letter(country[1]);
}

bool ValidIdUser(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdBytes || id == "Null") return false;
    for (char c : id)
        if (c <= 0x20 || c > 0x7E || c == ';') return false;
    return true;
}

std::string HashSecret(std::string_view idUser, std::string_view secret) {
    // The line breaks keep id and secret apart: an id that passed ValidIdUser holds none, so two
    // different pairs cannot join into the same input. With the id included, the same secret gives
    // different hashes for different ids.
    std::string input = "trundlebolt-scores\n";
    input += idUser;
    input += '\n';
    input += secret;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool ValidMission(std::string_view data, const GoalRules& rules, std::string& why) {
    auto f = Split(data, ';');
    if (f.size() != 6) {
        why = "a mission has 6 fields, not " + std::to_string(f.size());
        return false;
    }
    // The && chain stops at the first bad field, so why is not overwritten by a later one. Kinds
    // count from 0, hence missionKinds - 1: with 5 kinds, 4 is the highest index.
    return CheckFreeFields(f[0], f[1], why) &&
           CheckNumber(f[2], 0, rules.missionKinds - 1, "the item kind (field 2)", why) &&
           CheckNumber(f[3], 1, 9999, "the item count (field 3)", why) &&
           CheckNumber(f[4], 0, 4, "the reward kind (field 4)", why) &&
           CheckNumber(f[5], 1, 999999, "the reward amount (field 5)", why);
}

bool ValidChallenge(std::string_view data, const GoalRules& rules, std::string& why) {
    auto f = Split(data, ';');
    if (f.size() != 5) {
        why = "a challenge has 5 fields, not " + std::to_string(f.size());
        return false;
    }
    if (!CheckFreeFields(f[0], f[1], why)) return false;
    // The word must pass both sets, since rules.letters can be set to characters that the save
    // does not keep.
    if (f[2].empty() || f[2].size() > 32 || f[2].find_first_not_of(rules.letters) != std::string_view::npos ||
        !OnlySaveCharacters(f[2])) {
        why = "the word (field 2) must be 1 to 32 of the letters " + rules.letters + ", not '" +
              std::string(f[2]) + "'";
        return false;
    }
    if (!CheckNumber(f[3], 0, 4, "the reward kind (field 3)", why)) return false;
    auto range = Split(f[4], ',');
    if (range.size() != 2) {
        why = "the reward range (field 4) must be min,max, not '" + std::string(f[4]) + "'";
        return false;
    }
    if (!CheckNumber(range[0], 1, 999999, "the reward minimum", why) ||
        !CheckNumber(range[1], 1, 999999, "the reward maximum", why))
        return false;
    // Both parse results can be dereferenced, because CheckNumber has just accepted the same texts
    // with the same maximum. Equal ends such as 50,50 are allowed.
    if (*ParseCount(range[0], 999999) > *ParseCount(range[1], 999999)) {
        why = "the reward minimum is above its maximum in '" + std::string(f[4]) + "'";
        return false;
    }
    return true;
}

}  // namespace tb::scores
