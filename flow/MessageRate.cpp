/*
 * Fills the rate box, opens the store page and remembers that the player answered. The address
 * parts are read once when the box wakes, and each falls back to its built-in value on its own. A
 * press on rate sets and saves Modules::clickRate, then closes the box the way the close button
 * does; PageMainGame::CheckTapNow schedules the offer only while that value is 0.
 */
#include "flow/MessageRate.h"

#include "flow/DialogSupport.h"
#include "platform/core/Log.h"
#include "platform/device/OpenAddress.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebSystem.h"
#include "state/Modules.h"

namespace tb {

std::string MessageRate::DetailsAddress(const std::string& storeAddress,
                                        const std::string& packageIdentifier) {
    // Trailing slashes are cut because the path brings its own: an address ending in two slashes
    // loses both and is joined by exactly one.
    std::string base = storeAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Encoding keeps a character such as '&' in the identifier from starting another query
    // parameter.
    return base + "/store/apps/details?id=" + FormEncode(packageIdentifier);
}

void MessageRate::Awake() { ReadSettings(); }

void MessageRate::ReadSettings() {
    const std::string path = engine().FindAsset(kSettingsFile);
    std::optional<Json> settings = path.empty() ? std::nullopt : ReadJsonFile(path);
    // The section pointer points into settings, so settings must live as long as it is used.
    const Json* section = settings && settings->is_object() && settings->contains("MessageRate")
                              ? &(*settings)["MessageRate"]
                              : nullptr;
    if (!section || !section->is_object()) {
        Log::Error(std::string("MessageRate: ") + kSettingsFile +
                   " is missing or has no MessageRate section; " + "the built-in store address applies");
        return;
    }
    // Each key is paired with the member it fills. With a good storeAddress and a number as
    // packageIdentifier, the first is taken and the second keeps its default.
    for (auto [key, field] :
         {std::pair{"storeAddress", &storeAddress}, std::pair{"packageIdentifier", &packageIdentifier}}) {
        auto it = section->find(key);
        // The type is tested before the text is fetched, and an empty text counts as missing.
        if (it != section->end() && it->is_string() && !it->get<std::string>().empty()) {
            *field = it->get<std::string>();
        } else {
            Log::Error(std::string("MessageRate: ") + kSettingsFile + " has no text " + key +
                       "; the built-in one applies");
        }
    }
}

void MessageRate::StartShowMessage() {
    dialog::SetCaption(textTitle, AllLanguages::menuRate);
    dialog::SetCaption(textNote, AllLanguages::menuNoteRate, dialog::FontSet::b);
    dialog::SetCaption(textButton, AllLanguages::menuButtonRate);
}

void MessageRate::ButtonCloseClick() {
    dialog::SetTrigger(gameObject(), "TriClose");
    dialog::PlayButtonSound();
}

void MessageRate::ButtonRateClick() {
    OpenAddress::Open(DetailsAddress(storeAddress, packageIdentifier));
    // The press itself counts as the answer; the value is set before SaveRateGame so that the save
    // can include it.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    ButtonCloseClick();
}

void MessageRate::Describe(TypeDescriber<MessageRate>& d) {
    using M = MessageRate;
    d.Field("textTitle", &M::textTitle).Field("textNote", &M::textNote).Field("textButton", &M::textButton);
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonCloseClick", &M::ButtonCloseClick)
        .Operation("ButtonRateClick", &M::ButtonRateClick);
}

TB_COMPONENT(MessageRate)

}  // namespace tb
