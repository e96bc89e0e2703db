/*
 * Each late update maps the object's z angle to one of four arrow glyphs and writes the label only
 * when the text differs.
 */
#include "flow/GuideArrow.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace tb {

const char* GuideArrow::GlyphFor(float degrees) {
    static const char* const kGlyphs[] = {"\u2190", "\u2193", "\u2192", "\u2191"};  // left, down, right, up
    const long quarter = std::lround(degrees / 90.0f);
    // The double modulo keeps the index within 0 to 3 for negative angles too: -90 gives quarter
    // -1, and -1 + 4 = 3 is the up arrow.
    return kGlyphs[((quarter % 4) + 4) % 4];
}

void GuideArrow::LateUpdate() {
    if (!label) label = GetComponent<Text>();
    if (!label) return;
    const char* glyph = GlyphFor(transform().localEulerAngles().z);
    if (label->text != glyph) label->text = glyph;
}

void GuideArrow::Describe(TypeDescriber<GuideArrow>& d) { d.Field("label", &GuideArrow::label); }

TB_COMPONENT(GuideArrow)

}  // namespace tb
