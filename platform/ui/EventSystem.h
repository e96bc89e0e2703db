#pragma once
// Turns the frame's touches into pointer events for the interface (PointerHandler.h). Every touch
// is a pointer; the window feeds the mouse as a touch too. UISystem::Install creates the one
// EventSystem on a root object named "EventSystem" that lives through scene changes; made before
// the first scene, its update runs before every scene component's, so handlers run right after
// the input of the frame is read. The Enter key presses the default button in front
// (UISystem::PressDefault) as a tap would.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace tb {

class InputField;

struct PointerState {
    PointerEventData data;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Handle<Component> press;  // the press target, null once cancelled
    Handle<Component> drag;   // the drag target, if any
    bool eligibleForClick = false;
};

class EventSystem : public Component {
public:
    // Reference pixels (of the 800-high reference screen) a pointer moves before a drag starts.
    float dragThreshold = 10;

    // The pointers of this frame, released ones included for the frame they ended in.
    const std::vector<PointerState>& pointers() const { return pointers_; }
    // The pointer whose event is being handled now, else the last one handled; null before any.
    const PointerEventData* currentPointer() const { return hasCurrent_ ? &current_ : nullptr; }
    // "Back" went down this frame (the phone's back key, Escape on the desktop).
    bool backKeyDown() const;
    InputField* focused() const;
    void SetFocused(InputField* field);

    void Update() override;

    static void Describe(TypeDescriber<EventSystem>& d);

private:
    void Begin(PointerState& p);
    void Continue(PointerState& p, bool released);
    template <class Fn>
    void Send(Component* target, PointerState& p, Fn&& fn);

    std::vector<PointerState> pointers_;
    PointerEventData current_;
    bool hasCurrent_ = false;
    Handle<InputField> focused_;
};

}  // namespace tb
