// The settings dialog on the shipped game scene and templates, with the game's own sounds playing
// through OpenAL's null device: each control changes its setting, shows it, saves it at once and
// clicks (unless it has just silenced the clicks); music and clicks change what OpenAL plays, the
// slider moves the swipe thresholds, the curved-world switch turns the controller's object on and
// off, and the settings come back on the next launch.

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/device/Application.h"
#include "platform/device/OpenAddress.h"
#include "platform/ui/Slider.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/PlayerInput.h"
#include "text/LanguageChoice.h"
#include "text/MessageListLanguage.h"
#include "text/MessageSetting.h"

namespace tb::testing {
namespace {

// Drives the dialog through the page's real buttons and checks the globals, the captions, the
// saved store and what OpenAL holds. SetUp puts the sound system in the engine first, then the
// saved data and resources, then the scene, and ends with the dialog open, so a test body starts
// from there. The tests share raw pointers into objects owned elsewhere: the audio output belongs
// to the engine's AudioSystem, the dialog to the loaded scene. Global state set by a test, such as
// the address handler and the quit request, is undone in TearDown.
class SettingTest : public DialogsTest {
protected:
    void SetUp() override {
        // OpenAL Soft's null device plays without sound hardware.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        // The driver variable is set just around this call, so it does not stay in the process
        // environment for whatever runs later.
        auto output = OpenAlAudioOutput::Open(error);
        unsetenv("ALSOFT_DRIVERS");
        if (!output) GTEST_SKIP() << "OpenAL has no null device here: " << error;
        // Taken before the move below, which empties the unique_ptr. The AudioSystem then owns the
        // output, so this pointer is valid as long as that system lives.
        al = output.get();
        engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(output)));
        // Records the address and answers true, so a test can compare what was asked for. The
        // lambda captures this fixture, which is why TearDown has to replace it.
        OpenAddress::SetHandler([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // As at the start of the game: the text subsystem's hooks, the saved data, the resources.
        LanguageChoice::InstallHooks();
        Modules::LoadDataSave();
        LoadShippedResources(engine);
        // An ASSERT inside a helper returns from that helper alone, so SetUp has to check for the
        // failure itself before going on.
        if (HasFatalFailure()) return;
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(page->mesSetting);
        dialog = page->mesSetting->GetComponent<MessageSetting>();
        ASSERT_NE(dialog, nullptr);
        OpenByTheGear();
    }
    // Runs after a skipped or failed SetUp too, so it touches no member pointer. A handler left in
    // place would point to a destroyed fixture, and a quit request left set would be seen by the
    // next test of the process.
    void TearDown() override {
        OpenAddress::SetHandler({});
        Application::ClearQuitRequest();
    }
    void OpenByTheGear() {
        ASSERT_TRUE(Click("Settings"));  // the menu's gear button
        Frames(30);
        ASSERT_TRUE(page->mesSetting->activeSelf());
    }
    // Gives the closing animation up to 90 frames. FramesUntil answers a negative number when the
    // condition never came true, so a dialog that stays open yields false instead of an endless
    // wait.
    bool Closed() {
        return FramesUntil([&] { return !page->mesSetting->activeSelf(); }, 90) >= 0;
    }
    // What OpenAL holds for the music on the main camera.
    std::optional<OpenAlAudioOutput::VoiceState> Music() const {
        // Empty when the camera has no AudioSource or the output knows no such voice, so callers
        // test the optional before reading it.
        AudioSource* music = camera->GetComponent<AudioSource>();
        return music ? al->StateOf(music->voice()) : std::nullopt;
    }

    OpenAlAudioOutput* al = nullptr;
    MessageSetting* dialog = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SettingTest, EachPressChangesShowsAndSavesItsSettingAndClicksUnlessSilenced) {
    // One press and its expected results. The setting is a pointer to the global, read after the
    // press, and the caption is a member pointer resolved on the open dialog.
    struct Row {
        const char* button;
        int* setting;
        int value;
        Handle<Text> MessageSetting::*shown;
        const char* text;
        const char* key;
        bool clicks;
    };
    int* effects = &Modules::reducedEffect;
    int* music = &Modules::volumeBackground;
    int* sounds = &Modules::volumeAction;
    int* rival = &Modules::countryEnemy;
    int* curved = &Modules::curvedWorld;
    using M = MessageSetting;
    // The rows are one sequence: each starts from the state the row before left. Effects start at
    // 0 (High) and go 2, 1, 0, the switches go off and on again, so the dialog ends with the
    // settings it opened with. Reordering rows changes the expected values.
    const Row rows[] = {
        {"ButEffects", effects, 2, &M::valueReducedEffect, "Low", "SaveReducedEffect", true},
        {"ButEffects", effects, 1, &M::valueReducedEffect, "Medium", "SaveReducedEffect", true},
        {"ButEffects", effects, 0, &M::valueReducedEffect, "High", "SaveReducedEffect", true},
        {"ButMusic", music, 0, &M::valueVolumeBG, "Off", "SaveSetVolumeBG", true},
        {"ButMusic", music, 1, &M::valueVolumeBG, "On", "SaveSetVolumeBG", true},
        {"ButSounds", sounds, 0, &M::valueVolumeAT, "Off", "SaveSetVolumeAT", false},
        {"ButSounds", sounds, 1, &M::valueVolumeAT, "On", "SaveSetVolumeAT", true},
        {"ButCompetitor", rival, 0, &M::valueCountryEnemy, "Friend", "SaveCountryEnemy", true},
        {"ButCompetitor", rival, 1, &M::valueCountryEnemy, "Country", "SaveCountryEnemy", true},
        {"ButCurvedWorld", curved, 0, &M::valueCurvedWorld, "Off", "SaveCurvedWorld", true},
        {"ButCurvedWorld", curved, 1, &M::valueCurvedWorld, "On", "SaveCurvedWorld", true},
    };
    ASSERT_TRUE(Modules::audioButton);
    ASSERT_TRUE(dialog->curvedWorld);
    EXPECT_EQ(dialog->valueReducedEffect->text, "High");
    ASSERT_TRUE(Music() && Music()->playing && Music()->looping);
    EXPECT_EQ(Music()->gain, 1.0f);

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " -> " + row.text);
        // The output counts starts from its creation, so a press is measured by the difference.
        const uint64_t startsBefore = al->starts();
        ASSERT_TRUE(Click(row.button));
        Frames(1);
        EXPECT_EQ(*row.setting, row.value);
        EXPECT_EQ((dialog->*row.shown)->text, row.text);
        EXPECT_EQ(Saved(row.key), std::to_string(row.value)) << "saved at once";
        // The click is one sound started; the music button restarts the music as well.
        const uint64_t started = al->starts() - startsBefore;
        const bool restartsMusic = std::string(row.button) == "ButMusic";
        // Music to Off expects 1 + 1 = 2 starts, Sounds to Off expects 0 because the clicks are
        // already silent, and Sounds to On expects 1 because they are audible again.
        EXPECT_EQ(started, (row.clicks ? 1u : 0u) + (restartsMusic ? 1u : 0u));
        if (restartsMusic) {
            // Music switched off is still playing, at gain 0; it is not stopped.
            ASSERT_TRUE(Music() && Music()->playing);
            EXPECT_EQ(Music()->gain, static_cast<float>(row.value))
                << "OpenAL plays the music at the new volume";
        }
        if (row.setting == curved) {
            EXPECT_EQ(dialog->curvedWorld->activeSelf(), row.value == 1);
        }
        // The lit or grey sprite sits on the caption's parent object. Effects and competitor are
        // left out because their values are choices, with no Off among them.
        if (row.setting == music || row.setting == sounds || row.setting == curved) {
            const Image* button = (dialog->*row.shown)->gameObject()->parent()->GetComponent<Image>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->sprite.texture, row.value == 1 ? "buttonGreen" : "buttonGrey")
                << "an Off never shows on a lit button";
        }
    }

    // The slider: 0.6 stores 60 and brings the thresholds 2 under their origin; 0, 10 over it.
    Slider* slider = dialog->sliderSensitivity.Get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value, 0.6f) << "shows the saved 60";
    const uint64_t startsBefore = al->starts();
    // Zero comes first because the slider already stands at 0.6, so both steps are real moves. The
    // pairs fit 10 - stored / 5: 60 gives 10 - 12 = -2.
    for (auto [position, stored, offset] : {std::tuple{0.0f, 0, 10}, std::tuple{0.6f, 60, -2}}) {
        SCOPED_TRACE("slider at " + std::to_string(position));
        slider->SetValueFromPlayer(position);
        EXPECT_EQ(Modules::valueSensitivity, stored);
        EXPECT_EQ(Saved("SaveSensitivity"), std::to_string(stored));
        EXPECT_FLOAT_EQ(page->minSwipeDistX, page->originSwipeDistX + static_cast<float>(offset));
        EXPECT_FLOAT_EQ(page->minSwipeDistY, page->originSwipeDistY + static_cast<float>(offset));
    }
    EXPECT_EQ(al->starts(), startsBefore) << "the slider makes no sound";
}

TEST_F(SettingTest, SettingsChangedInTheDialogAreTheOnesOfTheNextLaunch) {
    // One press each from the defaults: effects go from 0 to 2, the four switches from 1 to 0.
    for (const char* button : {"ButEffects", "ButMusic", "ButSounds", "ButCompetitor", "ButCurvedWorld"})
        ASSERT_TRUE(Click(button)) << button;
    dialog->sliderSensitivity->SetValueFromPlayer(0.25f);
    // The test goes on using the dialog pointer from SetUp after this call, so Relaunch must leave
    // the scene loaded.
    Relaunch();
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::valueSensitivity, 25);
    // Reopened, the dialog shows them.
    dialog->StartShowMessage();
    EXPECT_EQ(dialog->valueReducedEffect->text, "Low");
    EXPECT_EQ(dialog->valueVolumeBG->text, "Off");
    EXPECT_EQ(dialog->valueVolumeAT->text, "Off");
    EXPECT_EQ(dialog->valueCountryEnemy->text, "Friend");
    EXPECT_EQ(dialog->valueCurvedWorld->text, "Off");
    EXPECT_FLOAT_EQ(dialog->sliderSensitivity->value, 0.25f);
}

TEST_F(SettingTest, TheBackKeyClosesTheDialogButFirstThePickerInFrontOfIt) {
    // SetUp left the dialog open, so this first press closes it.
    PressBack();
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(page->mesSetting->activeSelf());

    // The back key in the menu opens it again; the same press does not close it.
    PressBack();
    // Long enough for a wrongly repeated back press to show as a closing dialog.
    Frames(30);
    ASSERT_TRUE(page->mesSetting->activeSelf());

    ASSERT_TRUE(Click("ButLanguage"));
    Frames(30);
    ASSERT_TRUE(page->listLanguageBox && page->listLanguageBox->activeSelf());
    PressBack();
    // Stops in the first frame the picker is gone, so the next check sees the dialog right after
    // that close.
    ASSERT_GE(FramesUntil([&] { return !page->listLanguageBox->activeSelf(); }, 90), 0);
    EXPECT_TRUE(page->mesSetting->activeSelf()) << "only the picker closed";
    PressBack();
    EXPECT_TRUE(Closed());
}

TEST_F(SettingTest, ALanguageChosenFromTheDialogRefreshesEveryCaptionInItsFont) {
    ASSERT_TRUE(Click("ButLanguage"));
    Frames(30);
    // Japanese is further down the list than the dialog shows: the player scrolls to it.
    ASSERT_TRUE(testing::ScrollIntoView(engine, "LanguageJP", [&] { Frames(1); }));
    ASSERT_TRUE(Click("LanguageJP"));
    Frames(2);
    EXPECT_EQ(Modules::indexLanguage, 7);
    // The store keeps the language's code, while the global holds its index in the lists.
    EXPECT_EQ(Saved("SaveSetLanguage"), "JP");
    const std::string& font = AllLanguages::FontA(7);
    // An empty name would let the font comparisons below pass for captions that were never given a
    // font.
    ASSERT_FALSE(font.empty());
    struct Caption {
        Handle<Text> MessageSetting::*text;
        const TextList* strings;
    };
    using M = MessageSetting;
    using A = AllLanguages;
    // The value captions at the end expect the default settings, which this test does not change:
    // music On, effects High, competitor Country.
    const Caption captions[] = {
        {&M::textTitle, &A::menuSetting},           {&M::textLanguage, &A::menuLanguage},
        {&M::textBGMusic, &A::menuBGMusic},         {&M::textAGMusic, &A::menuActionSound},
        {&M::textLevelEffect, &A::menuLevelEffect}, {&M::textSkyEffect, &A::menuSkyEffect},
        {&M::textSensitivity, &A::menuSensitivity}, {&M::textCompetitor, &A::menuCompititor},
        {&M::textCurvedWorld, &A::menuCurvedWorld}, {&M::textButtonPrivacyPolicy, &A::menuPrivacyPolicy},
        {&M::textButtonQuitGame, &A::menuQuitGame}, {&M::valueVolumeBG, &A::menuOn},
        {&M::valueReducedEffect, &A::menuHigh},     {&M::valueSkyEffect, &A::menuOff},
        {&M::valueCountryEnemy, &A::menuCountry},
    };
    for (const Caption& c : captions) {
        const Text* text = (dialog->*c.text).Get();
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->gameObject()->Path());
        EXPECT_EQ(text->text, (*c.strings)[7]);
        EXPECT_EQ(text->font, font);
    }
    // The code is the same in every language, so it has no string list and is checked apart from
    // the table.
    EXPECT_EQ(dialog->valueLanguage->text, "JP");
    // Guards the index 7 read on the next line.
    ASSERT_GE(AllLanguages::listIconLang.size(), 8u);
    EXPECT_EQ(dialog->iconFlag->sprite.texture, AllLanguages::listIconLang[7].texture);
}

TEST_F(SettingTest, PrivacyOpensThePageOfTheSettingsAndQuitEndsTheGame) {
    EXPECT_EQ(dialog->privacyPolicyAddress, "https://www.trundlebolt.com/privacy-policy.html")
        << "from settings/Privacy.json";
    ASSERT_TRUE(Click("ButPrivacyPolicy"));
    // Comparing the whole vector also proves that one press opened the address once.
    EXPECT_EQ(opened, std::vector<std::string>{dialog->privacyPolicyAddress});
    // Shows that the request seen below comes from the quit button and was not there before it.
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_TRUE(Click("ButQuitGame"));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace tb::testing
