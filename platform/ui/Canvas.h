#pragma once
// The root of an interface hierarchy drawn over the screen. It scales the reference screen
// (480 x 800 canvas units) to the window (engine.screen): the scale factor is blended between
// fitting the width and fitting the height by matchWidthOrHeight (0 width, 1 height), in the
// logarithmic way that keeps the blend even for any aspect. Canvases draw in the order of
// sortingOrder, then of the hierarchy; a canvas below another canvas belongs to the outer one.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class Canvas : public Component {
public:
    Vec2 referenceResolution{480, 800};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // The factor used by the last layout pass.
    float scaleFactor = 1;

    void OnEnable() override;
    void OnDisable() override;
    // Every canvas that is enabled on an active object, of every engine, in no set order. The
    // layout pass starts from these instead of searching the whole scene each frame.
    static const std::vector<Canvas*>& Enabled();

    static void Describe(TypeDescriber<Canvas>& d);
};

}  // namespace tb
