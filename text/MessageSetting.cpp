/*
 * Shows the game's settings and lets the player change them, with the values themselves kept in
 * Modules rather than in the dialog. StartShowMessage writes the captions in the current language
 * and then the values; it runs again after a language change, because the picker calls it by name.
 * A button handler changes its field in Modules first, then redraws its own value and saves, so
 * there is no separate step to confirm. The address of the privacy policy is read from a settings
 * file on Awake, before a button can use it.
 */
#include "text/MessageSetting.h"

#include <algorithm>

#include "platform/ads/HouseAdView.h"
#include "platform/animation/Animator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/device/Application.h"
#include "platform/device/OpenAddress.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"
#include "text/MessageListLanguage.h"

namespace tb {
namespace {

// Keeps a stored index inside the tables: -1 reads as 0 and 11 as 10.
size_t Language() { return static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1)); }

void Caption(const Handle<Text>& text, const TextList& strings) {
    if (!text) return;
    const std::string& font = AllLanguages::FontA(static_cast<int>(Language()));
    // An empty name means the font lists have not arrived yet; the label then keeps the font it
    // has.
    if (!font.empty() && text->font != font) text->font = font;
    text->text = strings[Language()];
}

// Only 1 means on; any other number shows as off.
const TextList& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }

// An on/off value sits on its button: the button is green while the setting is on and grey while
// it is off, as the sky effects' fixed button is, so "Off" never reads as a lit button.
void ShowOnOff(const Handle<Text>& text, int value) {
    Caption(text, OnOff(value));
    // The button is taken to be the label's direct parent. Putting another object between them in
    // the scene would leave the colour unchanged, with no error logged.
    GameObject* button = text ? text->gameObject()->parent() : nullptr;
    Image* image = button ? button->GetComponent<Image>() : nullptr;
    if (image) image->sprite.texture = value == 1 ? "buttonGreen" : "buttonGrey";
}

// The scale runs backwards, since the number tells how far effects are reduced: 2 is low, 1 is
// medium, and 0 or anything else is high.
const TextList& EffectsLevel(int value) {
    if (value == 2) return AllLanguages::menuLow;
    if (value == 1) return AllLanguages::menuMedium;
    return AllLanguages::menuHigh;
}

void FireTrigger(GameObject* object, const char* trigger) {
    Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    // A close in the frame the dialog opened would otherwise leave the open trigger pending, and
    // the dialog would come back after closing.
    if (std::string_view(trigger) == "TriClose") animator->ResetTrigger("TriOpen");
    animator->SetTrigger(trigger);
}

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace

void MessageSetting::Awake() { ReadSettings(); }

// Update compares against this frame, so a back key press in the frame that enabled the dialog
// does not close it at once.
void MessageSetting::OnEnable() { openedFrame_ = engine().time.frameCount; }

void MessageSetting::ReadSettings() {
    const std::string path = engine().FindAsset(kSettingsFile);
    std::optional<Json> settings = path.empty() ? std::nullopt : ReadJsonFile(path);
    const Json* section = settings && settings->is_object() && settings->contains("MessageSetting")
                              ? &(*settings)["MessageSetting"]
                              : nullptr;
    // Without a usable section this is an empty iterator that must not be compared or read. The
    // test below checks the section first and stops there, so the order of its conditions matters.
    auto it =
        section && section->is_object() ? section->find("privacyPolicyAddress") : Json::const_iterator{};
    if (!section || !section->is_object() || it == section->end() || !it->is_string() ||
        it->get<std::string>().empty()) {
        Log::Error(std::string("MessageSetting: ") + kSettingsFile +
                   " has no text MessageSetting.privacyPolicyAddress; the built-in address applies");
        // Returning here leaves privacyPolicyAddress at the value it already had.
        return;
    }
    privacyPolicyAddress = it->get<std::string>();
}

void MessageSetting::StartShowMessage() {
    AllLanguages::EnsureLoaded();
    const size_t language = Language();
    // The flags arrive separately from the text tables, so the list may still be shorter than the
    // index; the icon then stays as it is.
    if (iconFlag && language < AllLanguages::listIconLang.size())
        iconFlag->sprite = AllLanguages::listIconLang[language];
    Caption(textTitle, AllLanguages::menuSetting);
    Caption(textLanguage, AllLanguages::menuLanguage);
    Caption(textBGMusic, AllLanguages::menuBGMusic);
    Caption(textAGMusic, AllLanguages::menuActionSound);
    Caption(textLevelEffect, AllLanguages::menuLevelEffect);
    Caption(textSkyEffect, AllLanguages::menuSkyEffect);
    Caption(textSensitivity, AllLanguages::menuSensitivity);
    Caption(textCompetitor, AllLanguages::menuCompititor);
    Caption(textCurvedWorld, AllLanguages::menuCurvedWorld);
    Caption(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy);
    Caption(textButtonQuitGame, AllLanguages::menuQuitGame);
    ShowValues();
    // Not the player's change: moving the handle calls nothing back.
    if (sliderSensitivity)
        sliderSensitivity->SetValue(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

void MessageSetting::ShowValues() {
    // The code is Latin in every language: the label keeps its own font, whose Latin letters sit
    // where the button expects them (the Arabic font's fallback letters do not).
    if (valueLanguage) valueLanguage->text = AllLanguages::listLangShort[Language()];
    ShowOnOff(valueVolumeBG, Modules::volumeBackground);
    ShowOnOff(valueVolumeAT, Modules::volumeAction);
    Caption(valueReducedEffect, EffectsLevel(Modules::reducedEffect));
    // Display only: no operation of this class changes skyEffect, so the value gets a caption
    // without the button colour.
    Caption(valueSkyEffect, OnOff(Modules::skyEffect));
    Caption(valueCountryEnemy,
            Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
    ShowOnOff(valueCurvedWorld, Modules::curvedWorld);
}

// Call it after the change to Modules, because the save takes no arguments.
void MessageSetting::SaveAndClick() {
    Modules::SaveSettingValue();
    ButtonSound();
}

void MessageSetting::ButtonLanguageClick() {
    ButtonSound();
    GameObject* picker = listLanguages.Get();
    if (!picker) {
        Log::Error("MessageSetting: no listLanguages; the language picker cannot open");
        return;
    }
    // Same steps as MessageListLanguage::OpenListLanguage, except that this FireTrigger is the
    // local one. StartShowMessage is what fills the entries; activating the object alone would
    // not.
    picker->SetActive(true);
    FireTrigger(picker, "TriOpen");
    if (auto* list = picker->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

void MessageSetting::ButtonVolumeBGClick() {
    // Anything other than 1 turns to 1, so an unexpected stored value becomes on with the first
    // press.
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    ShowOnOff(valueVolumeBG, Modules::volumeBackground);
    SaveAndClick();
    // Starting the music again is what applies the new volume to it.
    if (GameObject* camera = engine().FindWithTag("MainCamera"))
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, camera);
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    ShowOnOff(valueVolumeAT, Modules::volumeAction);
    SaveAndClick();
}

void MessageSetting::ButtonReducedEffects() {
    const int now = Modules::reducedEffect;
    // Steps 0, 2, 1 and back to 0, which the player sees as high, low, medium, high.
    Modules::reducedEffect = now == 2 ? 1 : now == 1 ? 0 : 2;
    Caption(valueReducedEffect, EffectsLevel(Modules::reducedEffect));
    SaveAndClick();
}

void MessageSetting::SliderSensitivity() {
    if (!sliderSensitivity) return;
    // Rounding matters because a float fraction can lie just below the intended percentage: 0.29
    // times 100 comes to about 28.9999992, which cutting off would store as 28 instead of 29.
    Modules::valueSensitivity = RoundToInt(static_cast<double>(sliderSensitivity->value) * 100.0);
    Modules::UpdateValueSensitivity();
    // Saves directly instead of through SaveAndClick, so moving the slider plays no button sound.
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    // Only 0 turns to 1; any other value goes back to 0, which is captioned as friend.
    Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
    Caption(valueCountryEnemy,
            Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
    SaveAndClick();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    ShowOnOff(valueCurvedWorld, Modules::curvedWorld);
    // Applies the choice to the scene at once; without the handle the setting is still stored and
    // saved.
    if (GameObject* bend = curvedWorld.Get()) bend->SetActive(Modules::curvedWorld == 1);
    SaveAndClick();
}

// Nothing needs saving here, as each handler that changes a setting has already done so.
void MessageSetting::ButtonCloseMessage() {
    ButtonSound();
    FireTrigger(gameObject(), "TriClose");
}

void MessageSetting::Update() {
    if (engine().time.frameCount == openedFrame_ || !engine().input().GetKeyDown(Key::back) ||
        HouseAdView::FullScreenShown(engine()))
        return;
    // The picker in front answers the back key itself.
    if (listLanguages && listLanguages->activeSelf()) return;
    ButtonCloseMessage();
}

void MessageSetting::ButtonPrivacyPolicy() {
    ButtonSound();
    OpenAddress::Open(privacyPolicyAddress);
}

void MessageSetting::ButtonQuitGame() {
    ButtonSound();
    Application::Quit();
}

void MessageSetting::Describe(TypeDescriber<MessageSetting>& d) {
    using M = MessageSetting;
    d.Field("valueLanguage", &M::valueLanguage)
        .Field("valueVolumeBG", &M::valueVolumeBG)
        .Field("valueVolumeAT", &M::valueVolumeAT)
        .Field("valueReducedEffect", &M::valueReducedEffect)
        .Field("valueSkyEffect", &M::valueSkyEffect)
        .Field("valueCountryEnemy", &M::valueCountryEnemy)
        .Field("valueCurvedWorld", &M::valueCurvedWorld)
        .Field("iconFlag", &M::iconFlag)
        .Field("sliderSensitivity", &M::sliderSensitivity)
        .Field("listLanguages", &M::listLanguages)
        .Field("curvedWorld", &M::curvedWorld)
        .Field("textTitle", &M::textTitle)
        .Field("textLanguage", &M::textLanguage)
        .Field("textBGMusic", &M::textBGMusic)
        .Field("textAGMusic", &M::textAGMusic)
        .Field("textLevelEffect", &M::textLevelEffect)
        .Field("textSkyEffect", &M::textSkyEffect)
        .Field("textSensitivity", &M::textSensitivity)
        .Field("textCompetitor", &M::textCompetitor)
        .Field("textCurvedWorld", &M::textCurvedWorld)
        .Field("textButtonPrivacyPolicy", &M::textButtonPrivacyPolicy)
        .Field("textButtonQuitGame", &M::textButtonQuitGame)
        .Field("privacyPolicyAddress", &M::privacyPolicyAddress);
    // MessageListLanguage calls "StartShowMessage" by this string on its settingBox to redraw the
    // dialog in the new language; under another name that refresh would be skipped silently.
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonLanguageClick", &M::ButtonLanguageClick)
        .Operation("ButtonVolumeBGClick", &M::ButtonVolumeBGClick)
        .Operation("ButtonVolumeATClick", &M::ButtonVolumeATClick)
        .Operation("ButtonReducedEffects", &M::ButtonReducedEffects)
        .Operation("SliderSensitivity", &M::SliderSensitivity)
        .Operation("ButtonCountryEnemy", &M::ButtonCountryEnemy)
        .Operation("ButtonCurvedWorld", &M::ButtonCurvedWorld)
        .Operation("ButtonCloseMessage", &M::ButtonCloseMessage)
        .Operation("ButtonPrivacyPolicy", &M::ButtonPrivacyPolicy)
        .Operation("ButtonQuitGame", &M::ButtonQuitGame);
}

TB_COMPONENT(MessageSetting)

}  // namespace tb
