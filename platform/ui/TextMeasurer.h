#pragma once
// How wide text is. The renderer installs one backed by the real fonts (UISystem::SetTextMeasurer);
// until then, and in headless runs and tests, FixedAdvanceMeasurer stands in. Sizes and widths are
// in the caller's units (canvas units for interface texts); `font` is the font's asset name.

#include <string_view>

namespace tb {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width of one line of UTF-8 text.
    virtual float Width(std::string_view font, int size, std::string_view text) const = 0;
    // Distance from one line's baseline to the next at line spacing 1.
    virtual float LineHeight(std::string_view font, int size) const = 0;
};

// Every character (code point) advances `advance` × size; lines are `lineHeight` × size apart.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    explicit FixedAdvanceMeasurer(float advance = 0.5f, float lineHeight = 1.2f)
        : advance_(advance), lineHeight_(lineHeight) {}
    float Width(std::string_view font, int size, std::string_view text) const override;
    float LineHeight(std::string_view font, int size) const override;

private:
    float advance_;
    float lineHeight_;
};

// Code points in UTF-8 text (a malformed byte counts as one).
int CountCodePoints(std::string_view text);

}  // namespace tb
