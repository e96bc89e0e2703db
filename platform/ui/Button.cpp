/*
 * Routes pointer clicks, the "Press" operation and direct calls through one interactability check,
 * so a press that fails it runs no onClick entries.
 */
#include "platform/ui/Button.h"

namespace tb {

bool Button::Press() {
    if (!IsInteractable()) return false;
    InvokeAll(onClick);
    return true;
}

void Button::Describe(TypeDescriber<Button>& d) {
    d.Field("interactable", &Button::interactable)
        .Field("automationName", &Button::automationName)
        .Field("onClick", &Button::onClick)
        .Field("isDefault", &Button::isDefault);
    d.Operation("Press", &Button::PressOperation);
}

TB_COMPONENT(Button)

}  // namespace tb
