#include "text/ButtonLanguage.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace tb {

void ButtonLanguage::ClickButton() {
    GameObject* box = listLanguageBox.Get();
    if (!box) {
        Log::Error("ButtonLanguage on " + gameObject()->Path() + ": no picker to tell");
        return;
    }
    // By name, as any message to another object: the picker may be any component that takes it.
    for (const auto& c : box->components()) {
        if (c->type().FindOperation("ChangeLanguage")) {
            c->type().Call(*c, "ChangeLanguage", indexLang);
            return;
        }
    }
    Log::Error("ButtonLanguage: " + box->Path() + " has no ChangeLanguage");
}

void ButtonLanguage::Describe(TypeDescriber<ButtonLanguage>& d) {
    d.Field("indexLang", &ButtonLanguage::indexLang)
        .Field("listLanguageBox", &ButtonLanguage::listLanguageBox);
    d.Operation("ClickButton", &ButtonLanguage::ClickButton);
}

TB_COMPONENT(ButtonLanguage)

}  // namespace tb
