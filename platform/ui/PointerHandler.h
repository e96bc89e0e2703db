#pragma once
// Controls that take presses implement PointerHandler next to Component. A press goes to the
// top-most raycast target under the pointer; from there the EventSystem walks up to the first
// object with a handler that takes presses (the press target) and, separately, the first one that
// takes drags (the drag target). Once the pointer has moved past the drag threshold a drag starts;
// when the drag target is another object than the press target, the press is cancelled (a list
// scrolls instead of clicking the row under the finger).

#include "platform/core/Math.h"

namespace tb {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 delta;          // since the previous frame
    Vec2 pressPosition;  // where the press began
    bool dragging = false;
    GameObject* hit = nullptr;  // the raycast target under the pointer now
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }

    virtual void OnPointerDown(PointerEventData&) {}
    // Every frame after the down frame while the pointer stays down, the release frame included.
    virtual void OnPointerHeld(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    // Released over the object that took the press, with no drag elsewhere in between.
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace tb
