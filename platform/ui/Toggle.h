#pragma once
// An on/off control. The player's press flips it and calls onValueChanged with 1 or 0; setting the
// value in code calls nothing. `graphic` (the check mark) is shown while it is on.

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICall.h"

namespace tb {

class Toggle : public Selectable {
public:
    bool isOn = true;
    Handle<GameObject> graphic;
    std::vector<UICall> onValueChanged;

    void SetIsOn(bool on);
    // Flips as the player would; false when it is not interactable.
    bool Press();
    void OnPointerClick(PointerEventData&) override { Press(); }
    void Awake() override { SetIsOn(isOn); }

    static void Describe(TypeDescriber<Toggle>& d);

private:
    void PressOperation() { Press(); }
};

}  // namespace tb
