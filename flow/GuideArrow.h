#pragma once
// The tutorial's arrow. The tutorial turns the arrow's object about z (0 points left, 90 down,
// 180 right, 270 up) as a rotating picture would be turned; interface elements are not drawn
// rotated, so the arrow shows the glyph that points that way instead.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace tb {

class GuideArrow : public Component {
public:
    Handle<Text> label;  // this object's Text when not set

    void LateUpdate() override;
    // The glyph for an angle about z in degrees, of the nearest quarter turn.
    static const char* GlyphFor(float degrees);

    static void Describe(TypeDescriber<GuideArrow>& d);
};

}  // namespace tb
