#pragma once
// Breaks coloured runs into lines that fit a width, and places them in a box by alignment.
// Positions are in the caller's units, x to the right from the box's left edge and y down from its
// top edge; a line's runs carry their own x, measured with the same measurer that broke the lines.
//
// Lines end only where the Unicode line-breaking rules allow (LineBreaks.h): a word is never cut.
// A word wider than the box stays whole on its own line and the result says it overflows; with
// bestFit the size shrinks (down to minFontSize) until every line fits the box, across and down.

#include <string>
#include <vector>

#include "platform/scene/FieldTraits.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMeasurer.h"

namespace tb {

enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight
};

struct PlacedRun {
    std::string text;
    Color color;
    float x = 0;  // from the line's left end
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float x = 0;    // left end, from the box's left edge
    float top = 0;  // top of the line, down from the box's top edge
    float width = 0;
};

struct TextLayoutSettings {
    std::string font;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::upperLeft;
    bool wrap = true;       // break lines at the box width
    bool truncate = false;  // drop the lines that pass the box's bottom
    bool bestFit = false;   // shrink the size until the text fits the box
    int minFontSize = 8;    // the smallest size best fit goes down to
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines, before truncation
    int fontSize = 0;  // the size laid out at: the settings' own unless best fit shrank it
    bool fits = true;  // every line inside the box's width and every line inside its height
};

// Whether a layout of this size fits a box (a quarter of a line of slack down, as truncation
// keeps, so font rounding does not count as overflow).
bool LayoutFits(const TextLayoutResult& result, float boxWidth, float boxHeight, bool wrap);

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            float boxWidth, float boxHeight, const TextMeasurer& measurer);

}  // namespace tb

TB_ENUM_NAMES(tb::TextAnchor, "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
              "middleRight", "lowerLeft", "lowerCenter", "lowerRight")
