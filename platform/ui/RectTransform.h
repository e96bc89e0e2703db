#pragma once
// The rectangle of an interface element inside its parent's rectangle (Canvas.h scales the root).
// Units are canvas units: pixels of the 480 x 800 reference screen.
//
//   anchorMin/anchorMax  where the element's corners hang on the parent, as fractions of its size
//   sizeDelta            the element's size minus the anchors' span
//   pivot                the point of the element (fractions of its size) that is placed, and the
//                        centre of its scale
//   anchoredPosition     where the pivot sits, from the anchors' reference point
//
// The transform's local position (x, y) is an extra offset of the pivot and its local scale (x, y)
// scales the element and its children about the pivot; rotation is not applied. Code that places
// copies by local position and code that moves the anchored position both work; scene data keeps
// the local position at zero. Objects inside a canvas without a RectTransform take their parent's
// rectangle, moved and scaled by their transform.
//
// The layout pass (UISystem) writes the computed rectangles once a frame.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIRect.h"

namespace tb {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // Computed by the layout pass.
    UIRect rect;                   // local rectangle, relative to the pivot, in this element's own units
    UIRect screenRect;             // on the screen in pixels, origin bottom left, y up
    Vec2 pixelScale{1, 1};         // screen pixels per local unit
    Vec2 laidOutAnchoredPosition;  // the anchoredPosition those were computed with
    Canvas* canvas = nullptr;

    // Size in local units (the computed one: anchors and sizeDelta together).
    Vec2 size() const { return rect.size(); }
    // Sets sizeDelta so that the size becomes `size` along an axis (0 = x, 1 = y), whatever the
    // anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    static void Describe(TypeDescriber<RectTransform>& d);

private:
    friend class UILayoutPass;
    Vec2 parentSize_{0, 0};  // the parent's size at the last pass, for SetSizeWithCurrentAnchors
};

}  // namespace tb
