/*
 * Switches a button between two looks: Enable and Disable both go through Apply, which sets
 * whether it takes presses and then recolours its parts. Each part is optional, and a missing one
 * is skipped.
 */
#include "flow/ButtonStatus.h"

#include "platform/ui/Selectable.h"

namespace tb {

void ButtonStatus::Apply(bool enabled) {
    // The Selectable is looked up on this object, not set by the scene; without one, only the
    // colours change.
    if (auto* button = GetComponent<Selectable>()) button->interactable = enabled;
    if (Image* background = myBackground.Get())
        background->color = enabled ? enableColorBackground : disableColorBackground;
    const Color tint = enabled ? enableColorText : disableColorText;
    if (Text* label = myText.Get()) label->color = tint;
    if (Image* icon = myIcon.Get()) icon->color = tint;
}

void ButtonStatus::Describe(TypeDescriber<ButtonStatus>& d) {
    using B = ButtonStatus;
    d.Field("myBackground", &B::myBackground)
        .Field("myText", &B::myText)
        .Field("myIcon", &B::myIcon)
        .Field("enableColorBackground", &B::enableColorBackground)
        .Field("disableColorBackground", &B::disableColorBackground)
        .Field("enableColorText", &B::enableColorText)
        .Field("disableColorText", &B::disableColorText);
    d.Operation("Enable", &B::Enable).Operation("Disable", &B::Disable);
}

TB_COMPONENT(ButtonStatus)

}  // namespace tb
