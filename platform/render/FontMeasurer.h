#pragma once
// Text widths for the interface layout from the real fonts, so lines break where the drawn text
// really ends. Sizes are canvas units; the fonts are measured at that many pixels.

#include "platform/ui/TextMeasurer.h"

namespace tb {

class FontMeasurer : public TextMeasurer {
public:
    float Width(std::string_view font, int size, std::string_view text) const override;
    float LineHeight(std::string_view font, int size) const override;
};

}  // namespace tb
