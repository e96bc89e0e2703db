/*
 * Turns a label's string into positioned, coloured lines and skips the work while nothing has
 * changed. Settings and cached runs feed LayoutText, whose result Relayout stores for drawing,
 * while the measuring methods only return theirs. Two caches are chained: a new parse raises
 * parseCount_, and that number in the layout key makes the next Relayout run again.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace tb {

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::truncate;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize;
    return s;
}

const std::vector<TextRun>& Text::ParsedRuns() const {
    // The text's alpha is applied at layout, so the base colour is parsed opaque.
    Color base{color.r, color.g, color.b, 1};
    // parsed_ forces the first parse, even when the label's fields equal the cache's initial
    // values. The returned reference shows new contents after a later re-parse.
    if (!parsed_ || parsedFrom_ != text || parsedColor_ != base || parsedRich_ != richText) {
        parsedFrom_ = text;
        parsedColor_ = base;
        parsedRich_ = richText;
        parsed_ = true;
        ++parseCount_;
        if (richText)
            parsedRuns_ = RichText::Parse(text, base);
        else
            parsedRuns_ = text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, base}};
    }
    return parsedRuns_;
}

std::string Text::plainText() const { return RichText::Plain(ParsedRuns()); }

float Text::PreferredWidth() const {
    // Newlines still split the text with wrapping off, so "ab\nabcd" is as wide as its wider line,
    // "abcd".
    TextLayoutSettings s = Settings();
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    return LayoutText(ParsedRuns(), s, 0, 0, UISystem::MeasurerFor(engine())).width;
}

float Text::PreferredHeight() const {
    TextLayoutSettings s = Settings();
    s.truncate = false;
    s.bestFit = false;
    const RectTransform* rt = GetComponent<RectTransform>();
    // Width 0 turns wrapping off in LayoutText, so without a RectTransform only newlines add to
    // the height.
    float width = rt ? rt->rect.width : 0;
    return LayoutText(ParsedRuns(), s, width, 0, UISystem::MeasurerFor(engine())).height;
}

void Text::Relayout(float boxWidth, float boxHeight, const TextMeasurer& measurer) {
    // Must come before the key check: it may raise parseCount_, which stands for text, colour and
    // richText there. The first call raises it from 0 to 1, so a new label never matches the
    // default key.
    const std::vector<TextRun>& parsed = ParsedRuns();
    // Asked of every label every frame: compared in place, so that an unchanged label copies
    // nothing (not even its font name).
    const LayoutKey& k = laidOut_;
    if (k.parse == parseCount_ && k.width == boxWidth && k.height == boxHeight && k.alpha == drawColor.a &&
        k.font == font && k.fontSize == fontSize && k.lineSpacing == lineSpacing && k.bestFit == bestFit &&
        k.minFontSize == minFontSize && k.alignment == alignment && k.horizontal == horizontalOverflow &&
        k.vertical == verticalOverflow && k.measurer == &measurer)
        return;
    // Filled by position, so the order must follow LayoutKey's declaration; swapped floats would
    // still compile.
    laidOut_ = {parseCount_,        boxWidth,         boxHeight, drawColor.a, font,
                fontSize,           lineSpacing,      bestFit,   minFontSize, alignment,
                horizontalOverflow, verticalOverflow, &measurer};
    runs = parsed;
    TextLayoutResult r = LayoutText(runs, Settings(), boxWidth, boxHeight, measurer);
    for (auto& line : r.lines) {
        // Multiplies, so markup alpha survives: 0.5 in a label drawn at 0.5 gives 0.25. `runs`
        // keeps the unfaded colours.
        for (auto& run : line.runs) run.color.a *= drawColor.a;
    }
    lines = std::move(r.lines);
    lineHeight = r.lineHeight;
    shownFontSize = r.fontSize;
    fits = r.fits;
}

TextLayoutResult Text::Measure(float boxWidth, float boxHeight, const TextMeasurer& measurer) const {
    return LayoutText(ParsedRuns(), Settings(), boxWidth, boxHeight, measurer);
}

void Text::Describe(TypeDescriber<Text>& d) {
    d.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("raycastTarget", &Text::raycastTarget);
}

TB_COMPONENT(Text)

}  // namespace tb
