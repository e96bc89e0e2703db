#pragma once
// The settings dialog of the menu: language, music, game sounds, level of effects, sky effects
// (shown only), swipe sensitivity, the source of the opponents along the track, curved-world
// rendering, the privacy-policy page and quitting. It holds no state of its own: every control
// reads and writes the global settings, and each change is applied and saved at once.
//
// The privacy-policy address is a setting (settings/Privacy.json, section "MessageSetting").

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageSetting : public Component {
public:
    Handle<Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect,
        valueCountryEnemy, valueCurvedWorld;
    Handle<Image> iconFlag;
    Handle<Slider> sliderSensitivity;
    Handle<GameObject> listLanguages;  // the language picker
    Handle<GameObject> curvedWorld;    // carries the curved-world rendering controller
    Handle<Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect,
        textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;
    // From the settings file when the dialog wakes; this applies when it cannot be read.
    std::string privacyPolicyAddress = "https://www.trundlebolt.com/privacy-policy.html";

    void Awake() override;
    void OnEnable() override;
    void Update() override;  // the back key closes the dialog

    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void SliderSensitivity();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonCloseMessage();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();

    static constexpr const char* kSettingsFile = "settings/Privacy.json";

    static void Describe(TypeDescriber<MessageSetting>& d);

private:
    void ReadSettings();
    void ShowValues();
    // Saves the settings, then the press's sound, which a press that silenced the sounds skips.
    void SaveAndClick();

    long long openedFrame_ = -1;
};

}  // namespace tb
