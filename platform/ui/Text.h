#pragma once
// A label. `text` may carry colour markup (RichText.h) unless richText is false. What a renderer
// draws, written by the layout pass: `lines`, each with its runs of one colour, placed in screen
// pixels — a line's top-left corner is (screenRect.x + line.x × pixelScale.x,
// screenRect.yMax() − line.top × pixelScale.y), a run starts line.runs[i].x × pixelScale.x further
// right, and glyphs are `font` at fontSize × pixelScale.y pixels in the run's colour (final: the
// text's alpha and every CanvasGroup's are already in it). Best fit is not offered: texts keep their
// size.

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace tb {

enum class HorizontalWrapMode { wrap, overflow };
enum class VerticalWrapMode { truncate, overflow };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels never swallow presses meant for their button

    std::string text;
    std::string font;  // asset name of the font, "" for the renderer's default
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::upperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::truncate;
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = true;
    int minFontSize = 10;

    // Computed by the layout pass.
    std::vector<TextRun> runs;  // `text` after markup parsing
    std::vector<TextLine> lines;
    float lineHeight = 0;   // in canvas units
    int shownFontSize = 0;  // fontSize, or the smaller size best fit chose
    bool fits = true;       // every line inside the box

    // The text without markup.
    std::string plainText() const;
    // Width of the widest line without wrapping, and height at the current width, in canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;

    // How this text lays out in a box of this size, without changing the label.
    TextLayoutResult Measure(float boxWidth, float boxHeight, const TextMeasurer& measurer) const;
    // Re-parses and lays out the text for a box of this size (canvas units) with the engine's
    // measurer; the layout pass calls it.
    void Relayout(float boxWidth, float boxHeight, const TextMeasurer& measurer);

    static void Describe(TypeDescriber<Text>& d);

private:
    TextLayoutSettings Settings() const;
    const std::vector<TextRun>& ParsedRuns() const;

    mutable std::string parsedFrom_;
    mutable Color parsedColor_;
    mutable bool parsedRich_ = true;
    mutable bool parsed_ = false;
    mutable unsigned parseCount_ = 0;
    mutable std::vector<TextRun> parsedRuns_;

    // What the current `lines` were laid out for; an unchanged label is not laid out again.
    struct LayoutKey {
        unsigned parse = 0;
        float width = -1, height = -1, alpha = -1;
        std::string font;
        int fontSize = 0;
        float lineSpacing = 0;
        bool bestFit = false;
        int minFontSize = 0;
        TextAnchor alignment = TextAnchor::upperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::wrap;
        VerticalWrapMode vertical = VerticalWrapMode::truncate;
        const TextMeasurer* measurer = nullptr;
    };
    LayoutKey laidOut_;
};

}  // namespace tb

TB_ENUM_NAMES(tb::HorizontalWrapMode, "wrap", "overflow")
TB_ENUM_NAMES(tb::VerticalWrapMode, "truncate", "overflow")
