#pragma once
// The base of controls the player presses. A control that is not interactable still takes the press
// (nothing behind it reacts) but does nothing with it.

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace tb {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // A second name the automation's "click NAME" finds this control by, kept by copies however
    // the game renames them.
    std::string automationName;

    // Its own flag, enabled on an active object, and no CanvasGroup above with interactable off.
    bool IsInteractable() const;
    bool TakesPress() const override { return true; }
};

}  // namespace tb
