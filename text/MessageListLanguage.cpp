/*
 * Builds the language picker from a template child and applies the language the player picks.
 * Opening leads to StartShowMessage, which fills one entry for each supported language and points
 * its ButtonLanguage back at this object. A press then returns through the operation name
 * "ChangeLanguage", which stores and saves the index, refreshes the other screens by operation
 * name and closes the picker. All of them share Modules::indexLanguage, so it has to be set before
 * the refresh.
 */
#include "text/MessageListLanguage.h"

#include <string>
#include <vector>

#include "platform/ads/HouseAdView.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"
#include "text/ButtonLanguage.h"

namespace tb {
namespace {

// Calls an operation by name on the first component of `object` that has it. The screens it
// refreshes belong to other subsystems; one that is not there yet is simply left out.
void CallOnObject(GameObject* object, std::string_view operation) {
    if (!object) return;
    // The search stops at the first component that has the operation, so a second one on the same
    // object is not called.
    for (const auto& c : object->components()) {
        if (c->type().FindOperation(operation)) {
            c->type().Call(*c, operation);
            return;
        }
    }
}

void FireTrigger(GameObject& object, const std::string& trigger) {
    if (Animator* animator = object.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

void MessageListLanguage::OpenListLanguage() {
    gameObject()->SetActive(true);
    FireTrigger(*gameObject(), "TriOpen");
    StartShowMessage();
}

void MessageListLanguage::StartShowMessage() {
    AllLanguages::EnsureLoaded();
    const int current = Modules::indexLanguage;
    if (Text* title = textTitle.Get()) {
        title->font = AllLanguages::FontA(current);
        title->text = AllLanguages::menuLanguage[static_cast<size_t>(current)];
    }
    GameObject* content = contentList.Get();
    if (!content) {
        Log::Error("MessageListLanguage: no contentList; the picker stays empty");
        return;
    }
    // Copies from an earlier opening go; hidden at once so this frame's layout skips them too.
    const std::vector<GameObject*> children = content->children();
    GameObject* item = nullptr;
    // The loop walks its own copy of the child pointers, so destroying children cannot disturb it.
    for (GameObject* child : children) {
        if (child->name == "Item") {
            if (!item) item = child;
            continue;
        }
        child->SetActive(false);
        engine().Destroy(child);
    }
    if (!item) {
        Log::Error("MessageListLanguage: " + content->Path() + " has no \"Item\" child");
        return;
    }
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
        // Language 0 fills the template itself, and the others are copied from it afterwards. A
        // copy therefore starts with what the template shows and has to overwrite it; with only 3
        // flags loaded, the entry for language 3 keeps the template's flag.
        GameObject* entry = i == 0 ? item : engine().Instantiate(*item, Vec3{}, Quat::Identity(), content);
        if (GameObject* avatar = entry->Find("Avatar")) {
            Image* flag = avatar->GetComponent<Image>();
            if (flag && static_cast<size_t>(i) < AllLanguages::listIconLang.size())
                flag->sprite = AllLanguages::listIconLang[static_cast<size_t>(i)];
        }
        if (GameObject* nameObject = entry->Find("Name")) {
            if (Text* name = nameObject->GetComponent<Text>()) {
                name->font = AllLanguages::FontA(i);
                name->text = AllLanguages::listLanguage[static_cast<size_t>(i)];
            }
        }
        if (ButtonLanguage* button = entry->GetComponent<ButtonLanguage>()) {
            button->indexLang = i;
            // ButtonLanguage searches this object for ChangeLanguage, so without the handle a
            // press would only log an error.
            button->listLanguageBox = gameObject();
        }
        // Scripts pick an entry by its code ("click LanguageJP"); every copy has the same name.
        if (Button* press = entry->GetComponent<Button>())
            press->automationName = "Language" + AllLanguages::listLangShort[static_cast<size_t>(i)];
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    // Accepts 0 to 10. StartShowMessage indexes the tables with the stored value without checking
    // it again, so a bad index must not get past here.
    if (indexLang < 0 || indexLang >= kLanguageCount) {
        Log::Error("MessageListLanguage: no language " + std::to_string(indexLang) + "; the language stays");
        return;
    }
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    // The refreshed screens read the language from Modules, not from an argument, so these calls
    // come after the assignment.
    CallOnObject(settingBox.Get(), "StartShowMessage");
    CallOnObject(pauseBox.Get(), "UpdateLanguages");
    CallOnObject(engine().FindWithTag("MainCamera"), "ChangeAllLanguage");
    Close();
}

void MessageListLanguage::CloseListLanguage() { Close(); }

void MessageListLanguage::Update() {
    // While a full-screen house ad is showing, the back key leaves the picker open.
    if (engine().input().GetKeyDown(Key::back) && !HouseAdView::FullScreenShown(engine())) Close();
}

// Fires the trigger but does not deactivate the object itself; MessageSetting::Update ignores the
// back key for as long as the picker is active.
void MessageListLanguage::Close() {
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::Describe(TypeDescriber<MessageListLanguage>& d) {
    d.Field("settingBox", &MessageListLanguage::settingBox)
        .Field("pauseBox", &MessageListLanguage::pauseBox)
        .Field("contentList", &MessageListLanguage::contentList)
        .Field("textTitle", &MessageListLanguage::textTitle);
    // These strings are also used as call targets: ButtonLanguage looks up "ChangeLanguage" by
    // name.
    d.Operation("OpenListLanguage", &MessageListLanguage::OpenListLanguage)
        .Operation("StartShowMessage", &MessageListLanguage::StartShowMessage)
        .Operation("ChangeLanguage", &MessageListLanguage::ChangeLanguage)
        .Operation("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
}

TB_COMPONENT(MessageListLanguage)

}  // namespace tb
