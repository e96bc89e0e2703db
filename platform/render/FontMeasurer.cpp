/*
 * Forwards the layout's text measuring to the shared TextRasterizer, which also renders the drawn
 * glyphs, copying each font name into a string and returning float sizes.
 */
#include "platform/render/FontMeasurer.h"

#include <string>

#include "platform/render/TextRasterizer.h"

namespace tb {

float FontMeasurer::Width(std::string_view font, int size, std::string_view text) const {
    return static_cast<float>(TextRasterizer::Instance().Width(std::string(font), size, text));
}

float FontMeasurer::LineHeight(std::string_view font, int size) const {
    return static_cast<float>(TextRasterizer::Instance().LineHeight(std::string(font), size));
}

}  // namespace tb
