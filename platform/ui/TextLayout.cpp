#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace tb {
namespace {

size_t NextCodePoint(const std::string& s, size_t at) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    return at;
}

size_t PreviousCodePoint(const std::string& s, size_t at) {
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Closing marks that may not begin a line: Chinese and Japanese texts are cut between characters,
// and a line must not open with the comma or bracket that ends the one before.
bool NoLineStart(const std::string& s, size_t at) {
    static constexpr std::string_view kMarks[] = {"\u3001", "\u3002", "\uFF0C", "\uFF0E", "\uFF01", "\uFF1F",
                                                  "\uFF1A", "\uFF1B", "\uFF09", "\u300D", "\u300F", "\u3011",
                                                  "\u3009", "\u300B", "\u30FC", "\u30FB", ")",      ".",
                                                  ",",      "!",      "?",      ":",      ";"};
    const std::string_view rest = std::string_view(s).substr(at);
    for (std::string_view mark : kMarks)
        if (rest.substr(0, mark.size()) == mark) return true;
    return false;
}

struct Breaker {
    const std::string& plain;
    const TextLayoutSettings& settings;
    const TextMeasurer& measurer;
    float Width(size_t begin, size_t end) const {
        return measurer.Width(settings.font, settings.fontSize,
                              std::string_view(plain).substr(begin, end - begin));
    }
};

// Greedy word wrap of one paragraph [begin, end) into lines of byte ranges.
void BreakParagraph(const Breaker& b, size_t begin, size_t end, float width, bool wrap,
                    std::vector<std::pair<size_t, size_t>>& lines) {
    if (!wrap) {
        lines.emplace_back(begin, end);
        return;
    }
    const std::string& s = b.plain;
    size_t lineBegin = begin, lineEnd = begin;
    bool any = false;
    size_t i = begin;
    while (i < end) {
        while (i < end && s[i] == ' ') ++i;
        size_t word = i;
        while (i < end && s[i] != ' ') ++i;
        size_t wordEnd = i;
        if (word == wordEnd) break;  // only spaces are left
        if (b.Width(lineBegin, wordEnd) <= width) {
            lineEnd = wordEnd;
            continue;
        }
        if (lineEnd > lineBegin) {  // the word goes to the next line
            lines.emplace_back(lineBegin, lineEnd);
            any = true;
            lineBegin = lineEnd = word;
            i = word;
            continue;
        }
        // A word longer than the line on its own is cut between characters.
        size_t cut = NextCodePoint(s, lineBegin);
        while (cut < wordEnd) {
            size_t next = NextCodePoint(s, cut);
            if (b.Width(lineBegin, next) > width) break;
            cut = next;
        }
        // A closing mark takes the character before it to the next line; on a line too narrow
        // for that, the mark stays at the end of this one, past the width.
        const size_t firstCut = NextCodePoint(s, lineBegin);
        while (cut < wordEnd && cut > firstCut && NoLineStart(s, cut)) cut = PreviousCodePoint(s, cut);
        while (cut < wordEnd && NoLineStart(s, cut)) cut = NextCodePoint(s, cut);
        lines.emplace_back(lineBegin, cut);
        any = true;
        lineBegin = lineEnd = cut;
        i = cut;
    }
    if (lineEnd > lineBegin || !any) lines.emplace_back(lineBegin, lineEnd);
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            float boxWidth, float boxHeight, const TextMeasurer& measurer) {
    TextLayoutResult result;
    result.lineHeight = measurer.LineHeight(settings.font, settings.fontSize) * settings.lineSpacing;

    std::string plain;
    std::vector<size_t> runStarts;
    for (const auto& r : runs) {
        runStarts.push_back(plain.size());
        plain += r.text;
    }
    if (plain.empty()) return result;

    Breaker b{plain, settings, measurer};
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t start = 0;;) {
        size_t newline = plain.find('\n', start);
        size_t end = newline == std::string::npos ? plain.size() : newline;
        BreakParagraph(b, start, end, boxWidth, settings.wrap && boxWidth > 0, ranges);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }

    result.height = static_cast<float>(ranges.size()) * result.lineHeight;
    size_t shown = ranges.size();
    if (settings.truncate && result.lineHeight > 0) {
        // The first line always shows; a later one only when it ends inside the box (a quarter of
        // a line of slack keeps font rounding from dropping lines).
        size_t fit = static_cast<size_t>((boxHeight + 0.25f * result.lineHeight) / result.lineHeight);
        shown = std::min(shown, std::max<size_t>(fit, 1));
    }
    const float blockHeight = static_cast<float>(shown) * result.lineHeight;
    const int column = static_cast<int>(settings.alignment) % 3,
              row = static_cast<int>(settings.alignment) / 3;
    const float top = row == 0 ? 0 : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight;

    for (size_t li = 0; li < shown; ++li) {
        auto [begin, end] = ranges[li];
        TextLine line;
        line.width = b.Width(begin, end);
        line.top = top + static_cast<float>(li) * result.lineHeight;
        line.x = column == 0 ? 0 : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width;
        for (size_t r = 0; r < runs.size(); ++r) {
            size_t rb = std::max(begin, runStarts[r]);
            size_t re = std::min(end, runStarts[r] + runs[r].text.size());
            if (rb >= re) continue;
            line.runs.push_back({plain.substr(rb, re - rb), runs[r].color, b.Width(begin, rb)});
        }
        result.width = std::max(result.width, line.width);
        result.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace tb
