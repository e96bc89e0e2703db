#pragma once
// One entry of the language picker: a press hands its language to the picker's ChangeLanguage.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"

namespace tb {

class ButtonLanguage : public Component {
public:
    int indexLang = 0;
    Handle<GameObject> listLanguageBox;

    void ClickButton();

    static void Describe(TypeDescriber<ButtonLanguage>& d);
};

}  // namespace tb
