#pragma once
// The base of everything an interface draws (Image, Text). What a renderer reads, all written by
// the layout pass (UISystem::Refresh) once a frame:
//
//   visible       draw it at all (active, enabled, inside a canvas, not fully clipped)
//   drawOrder     back to front over all canvases; UISystem::drawList() holds them in that order
//   screenRect    the element's rectangle in screen pixels, origin bottom left, y up
//   pixelScale    screen pixels per local unit (font sizes and borders scale by it)
//   drawColor     `color` with the alpha of every CanvasGroup above multiplied in
//   clipped/clipRect  when set, draw only inside clipRect (screen pixels; a RectMask2D above)
//
// Presses hit the top-most visible graphic with raycastTarget under the pointer (EventSystem.h).

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIVertex.h"

namespace tb {

class Canvas;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // Computed by the layout pass.
    bool visible = false;
    int drawOrder = 0;
    UIRect screenRect;
    Vec2 pixelScale{1, 1};
    Color drawColor;
    bool clipped = false;
    UIRect clipRect;
    bool blocksRaycasts = true;  // no CanvasGroup above turns presses off
    Canvas* canvas = nullptr;

    // Runs the object's mesh modifiers over triangles built for this element.
    void ModifyMesh(UIMesh& mesh) const;
    // Whether a press at this screen point lands on this element.
    bool HitTest(Vec2 screenPoint) const;

    // The layout pass lays a canvas out again only when something it reads has changed; it sees
    // the fields it knows. A change it cannot see (a measurement input of a label that is not one of
    // Text's fields) calls this, and the element's canvas is laid out again in the next pass.
    void MarkLayoutDirty() { ++layoutVersion_; }
    uint64_t layoutVersion() const { return layoutVersion_; }

private:
    uint64_t layoutVersion_ = 0;
};

}  // namespace tb
