#pragma once
// A control that calls its onClick entries when the player presses and releases it, or when the
// automation clicks it by name (UISystem::Click).
//
//     { "type": "Button", "onClick": [ { "target": "Canvas/MainCamera", "operation": "ButtonShopClick" } ] }
//
// A page or dialog names its default button by "isDefault": true on it: the Enter key taps the
// default button in front (UISystem::PressDefault), the way a tap at its centre would.

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICall.h"

namespace tb {

class Button : public Selectable {
public:
    std::vector<UICall> onClick;
    bool isDefault = false;

    // Presses the button as the player would; false (nothing called) when it is not interactable.
    bool Press();
    void OnPointerClick(PointerEventData&) override { Press(); }

    static void Describe(TypeDescriber<Button>& d);

private:
    void PressOperation() { Press(); }
};

}  // namespace tb
