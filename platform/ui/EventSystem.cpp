#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UISystem.h"

namespace tb {
namespace {

// The first object from `hit` upwards with an active handler that takes presses (or drags).
Component* HandlerAbove(GameObject* hit, bool drag) {
    // Climbing the parents lets a press on a label inside a button reach the button. Press and
    // drag are looked up separately, so a button in a list can take the press while the list takes
    // the drag.
    for (GameObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && (drag ? h->TakesDrag() : h->TakesPress())) return c.get();
        }
    }
    return nullptr;
}

}  // namespace

InputField* EventSystem::focused() const { return focused_.Get(); }
void EventSystem::SetFocused(InputField* field) {
    focused_ = field;
    engine().input().SetTextEntry(field != nullptr);
}

bool EventSystem::backKeyDown() const { return engine().input().GetKeyDown(Key::back); }

template <class Fn>
void EventSystem::Send(Component* target, PointerState& p, Fn&& fn) {
    if (!target || !target->isActiveAndEnabled()) return;
    // A copy, not a pointer: currentPointer() still answers after the PointerState has moved
    // inside the vector or been erased.
    current_ = p.data;
    hasCurrent_ = true;
    // The cast cannot give null here, because the targets come from HandlerAbove, which accepts a
    // component only after the same cast succeeded.
    fn(*dynamic_cast<PointerHandler*>(target));
}

void EventSystem::Begin(PointerState& p) {
    UISystem* ui = UISystem::Of(engine());
    p.data.hit = ui ? ui->Raycast(p.data.position) : nullptr;
    Component* press = HandlerAbove(p.data.hit, false);
    p.press = press;
    p.drag = HandlerAbove(p.data.hit, true);
    p.eligibleForClick = press != nullptr;
    p.pressedThisFrame = true;
    // A press on anything but the focused field ends its edit, before the new target gets
    // OnPointerDown. A button that reads the text therefore acts after onEndEdit has run.
    if (InputField* f = focused(); f && f != press) f->EndEdit();
    Send(press, p, [&](PointerHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Continue(PointerState& p, bool released) {
    UISystem* ui = UISystem::Of(engine());
    p.data.hit = ui ? ui->Raycast(p.data.position) : nullptr;
    // Scales the threshold with the screen height: on a screen 1600 pixels high the default 10
    // becomes 10 * 1600 / 800 = 20 pixels.
    const float threshold = dragThreshold * static_cast<float>(engine().screen.height) / 800.0f;
    if (!p.data.dragging && p.drag.Get() && (p.data.position - p.data.pressPosition).Length() >= threshold) {
        p.data.dragging = true;
        // When one component takes both press and drag, its press goes on and a release over it
        // can still click.
        if (p.press.Get() != p.drag.Get()) {
            // The drag belongs to something else (a list): the press under the finger is called off.
            Send(p.press.Get(), p, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
            p.press = nullptr;
            p.eligibleForClick = false;
        }
        Send(p.drag.Get(), p, [&](PointerHandler& h) { h.OnBeginDrag(p.data); });
    }
    // Also runs in the frame the drag begins, with that frame's movement alone and not the whole
    // distance since the press.
    if (p.data.dragging && (p.data.delta.x != 0 || p.data.delta.y != 0)) {
        Send(p.drag.Get(), p, [&](PointerHandler& h) { h.OnDrag(p.data); });
    }
    Send(p.press.Get(), p, [&](PointerHandler& h) { h.OnPointerHeld(p.data); });
    if (!released) return;
    p.releasedThisFrame = true;
    if (Component* press = p.press.Get()) {
        Send(press, p, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
        // The hit was looked up again above, so a finger that slid off the target gets OnPointerUp
        // but no click. Handlers are compared, not hit objects: sliding from a button's label to
        // its background still clicks.
        if (p.eligibleForClick && HandlerAbove(p.data.hit, false) == press) {
            Send(press, p, [&](PointerHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    if (p.data.dragging) Send(p.drag.Get(), p, [&](PointerHandler& h) { h.OnEndDrag(p.data); });
}

void EventSystem::Update() {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const PointerState& p) { return p.releasedThisFrame; }),
                    pointers_.end());
    for (auto& p : pointers_) p.pressedThisFrame = false;

    const std::vector<Touch> touches = engine().input().touches();
    UISystem* ui = UISystem::Of(engine());
    bool began = std::any_of(touches.begin(), touches.end(),
                             [](const Touch& t) { return t.phase == TouchPhase::began; });
    // Presses hit what is on the screen now, after this frame's fixed steps.
    if (began && ui) ui->Refresh();

    std::vector<int> seen;
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        auto it = std::find_if(pointers_.begin(), pointers_.end(),
                               [&](const PointerState& p) { return p.data.pointerId == t.fingerId; });
        if (t.phase == TouchPhase::began) {
            if (it != pointers_.end()) pointers_.erase(it);  // a finger id reused without its end
            PointerState p;
            p.data.pointerId = t.fingerId;
            p.data.position = p.data.pressPosition = t.position;
            pointers_.push_back(p);
            Begin(pointers_.back());
            continue;
        }
        if (it == pointers_.end()) continue;  // a touch that began before the interface came up
        size_t index = static_cast<size_t>(it - pointers_.begin());
        pointers_[index].data.delta = t.position - pointers_[index].data.position;
        pointers_[index].data.position = t.position;
        // Handlers may add or remove nothing here, but keep the index, not the iterator.
        PointerState p = pointers_[index];
        Continue(p, t.phase == TouchPhase::ended);
        pointers_[index] = p;
    }
    // A pointer whose touch went away without an end is released where it was last seen.
    for (auto& p : pointers_) {
        if (!p.releasedThisFrame && std::find(seen.begin(), seen.end(), p.data.pointerId) == seen.end()) {
            p.data.delta = {};
            Continue(p, true);
        }
    }
    // Enter taps the default button in front, unless a text field being edited takes it.
    if (ui && !focused() && engine().input().GetKeyDown(Key::enter)) ui->PressDefault();
}

void EventSystem::Describe(TypeDescriber<EventSystem>& d) {
    d.Field("dragThreshold", &EventSystem::dragThreshold);
}

TB_COMPONENT(EventSystem)

}  // namespace tb
