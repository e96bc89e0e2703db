#pragma once
// The enabled or disabled look of a button: the pause button, the share-video buttons and the
// room buttons switch it. Enable and Disable also make the button on this object take presses or
// not; the label and the icon change only where the scene sets them.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

class ButtonStatus : public Component {
public:
    Handle<Image> myBackground;
    Handle<Text> myText;   // may be empty
    Handle<Image> myIcon;  // may be empty
    Color enableColorBackground;
    Color disableColorBackground;
    Color enableColorText;  // label and icon
    Color disableColorText;

    void Enable() { Apply(true); }
    void Disable() { Apply(false); }

    static void Describe(TypeDescriber<ButtonStatus>& d);

private:
    void Apply(bool enabled);
};

}  // namespace tb
