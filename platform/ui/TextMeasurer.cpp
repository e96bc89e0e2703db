/*
 * Estimates text size from the character count alone, ignoring the font.
 */
#include "platform/ui/TextMeasurer.h"

namespace tb {

int CountCodePoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text) {
        // "é" is the bytes C3 A9; only C3 counts, giving 1.
        if ((c & 0xC0) != 0x80) ++count;  // every byte that does not continue a sequence
    }
    return count;
}

float FixedAdvanceMeasurer::Width(std::string_view, int size, std::string_view text) const {
    // Three characters at size 14 and advance 0.5 are 21 wide.
    return static_cast<float>(CountCodePoints(text)) * advance_ * static_cast<float>(size);
}

float FixedAdvanceMeasurer::LineHeight(std::string_view, int size) const {
    return lineHeight_ * static_cast<float>(size);
}

}  // namespace tb
