/*
 * Turns values into the text that is saved and back again. Numbers are parsed by
 * Modules::IntParseFast, so fractions travel as whole thousandths and the minus sign is handled
 * here, apart from the digits.
 */
#include "state/SavedFormats.h"

#include "platform/core/Rounding.h"
#include "state/Modules.h"

namespace tb::SavedFormats {

std::string WholeNumber(int value) { return std::to_string(value); }

std::string WholeNumber(float value) { return std::to_string(RoundToInt(value)); }

std::string Thousandths(float value) {
    // Widened to double first, so the product is not rounded to float precision before RoundToInt.
    return std::to_string(RoundToInt(static_cast<double>(value) * 1000.0));
}

// "-2500" is parsed as 2500, divided to 2.5 and then negated.
float FromThousandths(const std::string& text) {
    if (!text.empty() && text.front() == '-') {
        std::string digits;
        for (char c : text)
            if (c != '-') digits.push_back(c);
        return -(static_cast<float>(Modules::IntParseFast(digits)) / 1000.0f);
    }
    return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
}

std::string JoinList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ';';
        out += items[i];
    }
    return out;
}

// "a;;b" gives "a", "" and "b"; a closing ";" adds an empty last piece.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(';', start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The result has exactly `count` entries: "5;7" with count 3 gives 5, 7, 0, and pieces beyond
// `count` are ignored.
std::vector<int> SplitNumbers(std::string_view text, size_t count) {
    std::vector<std::string> pieces = SplitList(text);
    std::vector<int> out(count, 0);
    for (size_t i = 0; i < count && i < pieces.size(); ++i) out[i] = Modules::IntParseFast(pieces[i]);
    return out;
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

}  // namespace tb::SavedFormats
