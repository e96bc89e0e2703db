#pragma once
// Whether the texts of a screen read whole, by measurement rather than pixels: every label drawn
// under a root (a page, a dialog) is laid out again with the engine's measurer and checked
// against its own rectangle and against what is drawn over it.
//
//   overflow    a line wider than the box, or more lines than the box holds (at the size the
//               label ends up with, after its best fit)
//   word cut    a line that ends inside a word of a script written with spaces
//   off screen  a line that passes the screen's edge
//   covered     a line under an opaque image drawn after it that is not part of the label (the
//               advert banner, another button)
//
// Call it after a frame, once the screen is what the player sees; the crawler calls it on every
// screen it reaches. Install the real fonts' measurer (FontMeasurer) first for the game's widths:
// with the fixed-advance stand-in every character is as wide as every other.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace tb::testing {

struct LayoutProblem {
    std::string label;  // the label's object path
    std::string text;   // what it shows, without markup
    std::string what;   // which rule it breaks, with the figures
};

namespace layout_check {

// A letter or digit of a script whose words are set apart by spaces (Latin with Vietnamese's
// marks, Greek, Cyrillic, Arabic, Hangul): a line may not end between two of them.
inline bool WordLetter(uint32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    if (c >= 0x300 && c <= 0x52F) return c < 0x37E || c > 0x387;  // marks, Greek, Cyrillic
    if (c >= 0x1E00 && c <= 0x1EFF) return true;                  // Latin with Vietnamese's tones
    if (c >= 0x620 && c <= 0x6FF) return c != 0x60C && c != 0x61B && c != 0x61F && c != 0x640;
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

inline bool Under(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

// The screen rectangle that the label's lines take (their ink, not the box).
inline UIRect LinesRect(const Text& text) {
    const UIRect& box = text.screenRect;
    const Vec2 scale = text.pixelScale;
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const TextLine& line : text.lines) {
        if (line.width <= 0) continue;
        const float left = box.x + line.x * scale.x, right = left + line.width * scale.x;
        const float top = box.yMax() - line.top * scale.y, bottom = top - text.lineHeight * scale.y;
        if (!any) {
            x0 = left, x1 = right, y0 = bottom, y1 = top;
            any = true;
        }
        x0 = std::min(x0, left), x1 = std::max(x1, right), y0 = std::min(y0, bottom), y1 = std::max(y1, top);
    }
    return any ? UIRect{x0, y0, x1 - x0, y1 - y0} : UIRect{};
}

// Where each laid-out line begins and ends in the plain text.
inline std::vector<std::pair<size_t, size_t>> LineRanges(const std::string& plain,
                                                         const std::vector<TextLine>& lines) {
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t from = 0;
    for (const TextLine& line : lines) {
        std::string whole;
        for (const PlacedRun& run : line.runs) whole += run.text;
        if (whole.empty()) continue;
        const size_t at = plain.find(whole, from);
        if (at == std::string::npos) break;
        ranges.emplace_back(at, at + whole.size());
        from = at + whole.size();
    }
    return ranges;
}

inline std::string Figure(float v) { return std::to_string(static_cast<int>(v + 0.5f)); }

}  // namespace layout_check

// The problems of every visible label under `root` (every label on the screen when root is null),
// as the last frame laid them out.
inline std::vector<LayoutProblem> CheckLayout(Engine& engine, const GameObject* root = nullptr) {
    using namespace layout_check;
    std::vector<LayoutProblem> problems;
    UISystem* ui = UISystem::Of(engine);
    if (!ui) return problems;
    ui->Refresh();
    const std::vector<Graphic*>& drawn = ui->drawList();
    const float screenW = static_cast<float>(engine.screen.width),
                screenH = static_cast<float>(engine.screen.height);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto* text = dynamic_cast<const Text*>(drawn[i]);
        if (!text || !text->visible || text->drawColor.a < 0.05f) continue;
        const GameObject* object = text->gameObject();
        if (root && !Under(object, root)) continue;
        const std::string plain = text->plainText();
        if (plain.find_first_not_of(" \n") == std::string::npos) continue;
        const auto report = [&](std::string what) {
            problems.push_back({object->Path(), plain, std::move(what)});
        };

        const RectTransform* rect = text->GetComponent<RectTransform>();
        const UIRect box = rect ? rect->rect : UIRect{};
        const TextLayoutResult laid = text->Measure(box.width, box.height, ui->measurer());
        const bool pointLabel = box.width <= 0 || box.height <= 0;  // hangs from a point, no box
        if (!pointLabel && !LayoutFits(laid, box.width, box.height, true))
            report("overflows its box: " + Figure(laid.width) + " x " + Figure(laid.height) + " in " +
                   Figure(box.width) + " x " + Figure(box.height) + " at size " +
                   std::to_string(laid.fontSize));
        if (!pointLabel && laid.lines.size() * laid.lineHeight < laid.height - 0.5f * laid.lineHeight)
            report("loses lines: " + std::to_string(laid.lines.size()) + " of " +
                   Figure(laid.height / std::max(laid.lineHeight, 1.0f)) + " shown");

        const auto ranges = LineRanges(plain, laid.lines);
        for (size_t l = 0; l + 1 < ranges.size(); ++l) {
            const size_t end = ranges[l].second, next = ranges[l + 1].first;
            if (end == 0 || next >= plain.size()) continue;
            const std::string_view between(plain.data() + end, next - end);
            if (between.find_first_of(" \n-") != std::string_view::npos) continue;
            if (WordLetter(utf8::CodePointAt(plain, utf8::StartBefore(plain, end))) &&
                WordLetter(utf8::CodePointAt(plain, next)))
                report("breaks inside a word: \"" + plain.substr(ranges[l].first, end - ranges[l].first) +
                       "\" / \"" + plain.substr(next, ranges[l + 1].second - next) + "\"");
        }

        const UIRect ink = LinesRect(*text);
        if (ink.width <= 0) continue;
        if (ink.x < -1 || ink.xMax() > screenW + 1 || ink.y < -1 || ink.yMax() > screenH + 1)
            report("passes the screen's edge: lines from " + Figure(ink.x) + "," + Figure(ink.y) + " to " +
                   Figure(ink.xMax()) + "," + Figure(ink.yMax()));
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const auto* cover = dynamic_cast<const Image*>(drawn[j]);
            if (!cover || !cover->visible || cover->drawColor.a < 0.5f) continue;
            if (Under(cover->gameObject(), object)) continue;
            const UIRect overlap = cover->screenRect.Intersect(ink);
            if (overlap.width > 2 && overlap.height > 2) {
                report("is covered by " + cover->gameObject()->Path() + " over " + Figure(overlap.width) +
                       " x " + Figure(overlap.height) + " px");
                break;
            }
        }
    }
    return problems;
}

inline std::string DescribeProblems(const std::vector<LayoutProblem>& problems) {
    std::string out;
    for (const LayoutProblem& p : problems) out += p.label + " \"" + p.text + "\": " + p.what + "\n";
    return out;
}

}  // namespace tb::testing
