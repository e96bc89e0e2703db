/*
 * Settles the interface language in two stages, first from the device and then from the saved
 * code, and connects the language tables to the model through hooks. Choose only computes a
 * Result; ChooseAtStart feeds it the saved values and copies the outcome into Modules. The hooks
 * that look up a code or a text load the tables themselves, so they may be called before any
 * screen has done so.
 */
#include "text/LanguageChoice.h"

#include "platform/device/SystemLanguage.h"
#include "state/GetCountryPlayer.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "text/AllLanguages.h"

namespace tb {

LanguageChoice::Result LanguageChoice::Choose(std::string_view savedCheckLanguage,
                                              std::string_view deviceLanguage,
                                              std::string_view savedSetLanguage, int indexLanguage) {
    AllLanguages::EnsureLoaded();
    Result result;
    result.indexLanguage = indexLanguage;
    // With nothing saved the flag counts as "1", so a first start asks the device.
    result.autoCheckLang = Modules::IntParseFast(savedCheckLanguage.empty() ? "1" : savedCheckLanguage);

    if (result.autoCheckLang == 1) {
        const int i = AllLanguages::IndexOfCode(GetCountryPlayer::ToCountryCode(deviceLanguage));
        // IndexOfCode gives -1 for a code it does not know, so the sign test has to stand before
        // the array lookup.
        if (i >= 0 && AllLanguages::listSupport[i]) {
            result.indexLanguage = i;
            result.autoCheckLang = 0;
            result.fromDevice = true;
            return result;
        }
    }

    const int i = AllLanguages::IndexOfCode(savedSetLanguage.empty() ? "EN" : savedSetLanguage);
    // An unknown code gives i = -1 and so falls to English at 0. If the chosen language is not
    // supported, the index passed in stays, raised to 0 when negative.
    const int chosen = i < 0 ? 0 : i;
    if (AllLanguages::listSupport[chosen]) result.indexLanguage = chosen;
    if (result.indexLanguage < 0) result.indexLanguage = 0;
    return result;
}

void LanguageChoice::ChooseAtStart() {
    const std::string check = SaveLoadData::LoadData("SaveCheckLanguage", true);
    const std::string saved = SaveLoadData::LoadData("SaveSetLanguage", true);
    const Result result = Choose(check, SystemLanguage::Current(), saved, Modules::indexLanguage);
    // Both save calls below take no arguments, so the new values have to be in Modules before
    // them.
    Modules::indexLanguage = result.indexLanguage;
    Modules::autoCheckLang = result.autoCheckLang;
    if (result.fromDevice) {
        Modules::SaveCheckLanguage();
        Modules::SaveSettingValue();
    }
}

void LanguageChoice::InstallHooks() {
    ModulesHooks& hooks = Modules::hooks();
    hooks.chooseLanguage = &ChooseAtStart;
    hooks.languageCode = [](int indexLanguage) -> std::string {
        AllLanguages::EnsureLoaded();
        return indexLanguage >= 0 && indexLanguage < kLanguageCount
                   ? AllLanguages::listLangShort[indexLanguage]
                   : "";
    };
    hooks.text = [](const std::string& key, int indexLanguage) -> std::string {
        AllLanguages::EnsureLoaded();
        const TextList* list = AllLanguages::Find(key);
        // An unknown key comes back as its own text, and an index out of range reads English.
        if (!list) return key;
        return (*list)[indexLanguage >= 0 && indexLanguage < kLanguageCount ? indexLanguage : 0];
    };
    hooks.fontA = [](int indexLanguage) { return AllLanguages::FontA(indexLanguage); };
    hooks.setLanguageResources = [](const std::vector<Sprite>& icons, const std::vector<std::string>& fontsA,
                                    const std::vector<std::string>& fontsB) {
        AllLanguages::listIconLang = icons;
        AllLanguages::listFontLangA = fontsA;
        AllLanguages::listFontLangB = fontsB;
    };
}

}  // namespace tb
