#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/LineBreaks.h"

namespace tb {
namespace {

struct Breaker {
    const std::string& plain;
    const TextLayoutSettings& settings;
    int fontSize;
    const TextMeasurer& measurer;
    float Width(size_t begin, size_t end) const {
        return measurer.Width(settings.font, fontSize, std::string_view(plain).substr(begin, end - begin));
    }
};

// The end of [begin, end) without its trailing spaces: a line is as wide as its last word.
size_t TrimEnd(const std::string& s, size_t begin, size_t end) {
    while (end > begin && s[end - 1] == ' ') --end;
    return end;
}

// Greedy wrap of one paragraph [begin, end) into lines of byte ranges, at the break opportunities
// only. Returns false when a piece between two opportunities is wider than the line on its own.
bool BreakParagraph(const Breaker& b, size_t begin, size_t end, float width, bool wrap,
                    std::vector<std::pair<size_t, size_t>>& lines) {
    const std::string& s = b.plain;
    const size_t before = lines.size();
    if (!wrap) {
        lines.emplace_back(begin, TrimEnd(s, begin, end));
        return true;
    }
    bool fits = true;
    const std::vector<size_t> breaks = LineBreakOpportunities(std::string_view(s).substr(begin, end - begin));
    size_t lineBegin = begin, lineEnd = begin;
    for (size_t offset : breaks) {
        const size_t at = begin + offset;
        if (b.Width(lineBegin, TrimEnd(s, lineBegin, at)) <= width) {
            lineEnd = at;
            continue;
        }
        if (lineEnd > lineBegin) {  // the piece goes to the next line
            lines.emplace_back(lineBegin, TrimEnd(s, lineBegin, lineEnd));
            lineBegin = lineEnd;
            if (b.Width(lineBegin, TrimEnd(s, lineBegin, at)) <= width) {
                lineEnd = at;
                continue;
            }
        }
        // Wider than a line on its own: it stays whole, past the width.
        fits = false;
        lines.emplace_back(lineBegin, TrimEnd(s, lineBegin, at));
        lineBegin = lineEnd = at;
    }
    if (lineEnd > lineBegin || lines.size() == before)
        lines.emplace_back(lineBegin, TrimEnd(s, lineBegin, lineEnd));
    return fits;
}

TextLayoutResult LayoutAtSize(const std::vector<TextRun>& runs, const std::string& plain,
                              const std::vector<size_t>& runStarts, const TextLayoutSettings& settings,
                              int fontSize, float boxWidth, float boxHeight, const TextMeasurer& measurer) {
    TextLayoutResult result;
    result.fontSize = fontSize;
    result.lineHeight = measurer.LineHeight(settings.font, fontSize) * settings.lineSpacing;
    if (plain.empty()) return result;

    Breaker b{plain, settings, fontSize, measurer};
    std::vector<std::pair<size_t, size_t>> ranges;
    bool piecesFit = true;
    for (size_t start = 0;;) {
        size_t newline = plain.find('\n', start);
        size_t end = newline == std::string::npos ? plain.size() : newline;
        piecesFit =
            BreakParagraph(b, start, end, boxWidth, settings.wrap && boxWidth > 0, ranges) && piecesFit;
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

    float widest = 0;
    for (size_t li = 0; li < ranges.size(); ++li) {
        auto [begin, end] = ranges[li];
        const float lineWidth = b.Width(begin, end);
        widest = std::max(widest, lineWidth);
        if (li >= shown) continue;
        TextLine line;
        line.width = lineWidth;
        line.top = top + static_cast<float>(li) * result.lineHeight;
        line.x = column == 0 ? 0 : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width;
        for (size_t r = 0; r < runs.size(); ++r) {
            size_t rb = std::max(begin, runStarts[r]);
            size_t re = std::min(end, runStarts[r] + runs[r].text.size());
            if (rb >= re) continue;
            line.runs.push_back({plain.substr(rb, re - rb), runs[r].color, b.Width(begin, rb)});
        }
        result.lines.push_back(std::move(line));
    }
    result.width = widest;
    result.fits =
        piecesFit && shown == ranges.size() && LayoutFits(result, boxWidth, boxHeight, settings.wrap);
    return result;
}

}  // namespace

bool LayoutFits(const TextLayoutResult& result, float boxWidth, float boxHeight, bool wrap) {
    (void)wrap;
    const float slack = 0.5f;  // measured widths are whole pixels of a hinted font, boxes are not
    if (boxWidth > 0 && result.width > boxWidth + slack) return false;
    if (boxHeight > 0 && result.height > boxHeight + 0.25f * result.lineHeight) return false;
    return true;
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            float boxWidth, float boxHeight, const TextMeasurer& measurer) {
    std::string plain;
    std::vector<size_t> runStarts;
    for (const auto& r : runs) {
        runStarts.push_back(plain.size());
        plain += r.text;
    }
    auto at = [&](int size) {
        return LayoutAtSize(runs, plain, runStarts, settings, size, boxWidth, boxHeight, measurer);
    };
    TextLayoutResult full = at(settings.fontSize);
    // Best fit needs a box to fit: a label sized 0 along an axis is a point its text hangs from.
    const int smallest = std::min(settings.minFontSize, settings.fontSize);
    if (!settings.bestFit || full.fits || boxWidth <= 0 || boxHeight <= 0 || smallest >= settings.fontSize)
        return full;
    // The largest size that fits, by halving: a smaller size never fits worse.
    TextLayoutResult best = at(smallest);
    if (!best.fits) return best;
    int low = smallest, high = settings.fontSize;  // low fits, high does not
    while (high - low > 1) {
        const int mid = low + (high - low) / 2;
        TextLayoutResult tried = at(mid);
        if (tried.fits) {
            low = mid;
            best = std::move(tried);
        } else {
            high = mid;
        }
    }
    return best;
}

}  // namespace tb
