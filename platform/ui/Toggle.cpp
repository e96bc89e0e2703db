/*
 * Keeps the graphic's active state in step with isOn: Awake, code and presses all go through
 * SetIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"

namespace tb {

void Toggle::SetIsOn(bool on) {
    isOn = on;
    if (GameObject* g = graphic.Get()) g->SetActive(on);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    // Flips before the calls run, so they already see the new isOn and graphic.
    SetIsOn(!isOn);
    InvokeAll(onValueChanged, isOn ? 1 : 0);
    return true;
}

void Toggle::Describe(TypeDescriber<Toggle>& d) {
    d.Field("interactable", &Toggle::interactable)
        .Field("automationName", &Toggle::automationName)
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
    d.Operation("Press", &Toggle::PressOperation);
}

TB_COMPONENT(Toggle)

}  // namespace tb
