#pragma once
// A player's finger for tests that drive the game in their own process: a drag on a list to bring
// a control into view, since a tap only presses what is on screen.

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace tb::testing {

// Drags the list holding the control named `name` (object or automation name) upwards, a fifth of
// its height at a time, until a tap at the control's centre presses it; `frame` runs one frame.
// False when it never comes into view.
inline bool ScrollIntoView(Engine& engine, const std::string& name, const std::function<void()>& frame) {
    UISystem* ui = UISystem::Of(engine);
    for (int attempt = 0; attempt < 24; ++attempt) {
        ui->Refresh();
        Selectable* control = nullptr;
        for (Selectable* s : engine.FindObjectsOfType<Selectable>()) {
            if (s->gameObject()->name == name || s->automationName == name) control = s;
        }
        if (!control) return false;
        if (ui->TapProblem(*control).empty()) return true;
        const ScrollRect* list = control->gameObject()->GetComponentInParent<ScrollRect>();
        const RectTransform* area = list ? list->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (!area) return false;
        const UIRect r = area->screenRect;
        const Vec2 from{r.x + r.width / 2, r.y + r.height * 0.4f};
        const Vec2 to{from.x, r.y + r.height * 0.6f};  // upwards on the screen (origin bottom left)
        const int finger = 900 + attempt;
        engine.input().QueueTouch(finger, TouchPhase::began, from);
        frame();
        for (int i = 1; i <= 8; ++i) {
            engine.input().QueueTouch(finger, TouchPhase::moved,
                                      from + (to - from) * (static_cast<float>(i) / 8));
            frame();
        }
        engine.input().QueueTouch(finger, TouchPhase::ended, to);
        for (int i = 0; i < 30; ++i) frame();  // the list comes to rest
    }
    return false;
}

}  // namespace tb::testing
