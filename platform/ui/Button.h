#pragma once
// A control that calls its onClick entries when the player presses and releases it, or when the
// automation clicks it by name (UISystem::Click).
//
//     { "type": "Button", "onClick": [ { "target": "Canvas/MainCamera", "operation": "ButtonShopClick" } ] }

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICall.h"

namespace tb {

class Button : public Selectable {
public:
    std::vector<UICall> onClick;

    // Presses the button as the player would; false (nothing called) when it is not interactable.
    bool Press();
    void OnPointerClick(PointerEventData&) override { Press(); }

    static void Describe(TypeDescriber<Button>& d);

private:
    void PressOperation() { Press(); }
};

}  // namespace tb
