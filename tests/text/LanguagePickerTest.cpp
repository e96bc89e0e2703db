// The language picker on its test bench scene, the label that widens with its text, and line
// breaks in texts without spaces.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/wiring/WireGame.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/PlayerInput.h"
#include "text/AllLanguages.h"
#include "text/AutoScaleUILabel.h"
#include "text/ButtonLanguage.h"
#include "text/MessageListLanguage.h"

namespace tb::testing {

// Stands in for the settings and pause dialogs, which the picker refreshes by name.
class LanguageRefreshProbe : public Component {
public:
    // Keeps the calls in order. Comparing the whole list shows that the expected operation ran
    // once and the other one did not run.
    std::vector<std::string> calls;
    void StartShowMessage() { calls.push_back("StartShowMessage"); }
    void UpdateLanguages() { calls.push_back("UpdateLanguages"); }
    // The names given here are what the picker calls by, so they must match its strings exactly;
    // the picker needs no knowledge of this type.
    static void Describe(TypeDescriber<LanguageRefreshProbe>& d) {
        d.Operation("StartShowMessage", &LanguageRefreshProbe::StartShowMessage)
            .Operation("UpdateLanguages", &LanguageRefreshProbe::UpdateLanguages);
    }
};
TB_COMPONENT(LanguageRefreshProbe)

namespace {

class LanguagePickerTest : public ::testing::Test {
protected:
    LanguagePickerTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        WireGame();
        ModulesFields::RestoreDefaults();
        SaveLoadData::khoaBiMat = "Zq7Tb2";
        std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
        store = PreferenceStore::Open({dir.str(), dir / "machine-id"});
        // The UI system is installed before the scene loads, so it is in place when the first
        // frame runs.
        UISystem::Install(engine);
        // A fatal assertion returns from the function it is in, which a constructor does not
        // allow, hence the non-fatal check.
        EXPECT_TRUE(engine.LoadSceneNow("test/LanguagePicker"));
        Frames(1);
        picker = engine.Find("MessageListLanguage", true)->GetComponent<MessageListLanguage>();
    }
    // The icon and font lists are static and would carry over into later tests, as would the flags
    // that one test puts into them.
    ~LanguagePickerTest() override {
        ModulesFields::RestoreDefaults();
        AllLanguages::listIconLang.clear();
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        Log::SetQuiet(false);
    }
    // Each step is a sixtieth of a second, so the 30 frames used after a click give an animation
    // half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    void Open() {
        // A failure here leaves only this helper; the calling test goes on and its own checks must
        // catch it.
        ASSERT_TRUE(engine.clickHandler("ButtonOpenLanguage"));
        Frames(30);
    }
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        // Inactive children and those already marked for destruction can still hang under the
        // content, so they are left out of the count.
        for (GameObject* child : picker->contentList.Get()->children())
            if (child->activeSelf() && !child->isDestroying()) out.push_back(child);
        return out;
    }
    std::string Label(const char* path) const { return engine.Find(path, true)->GetComponent<Text>()->text; }

    // Members are destroyed from the bottom up: the engine and its scene first, then the store,
    // then the folder holding its files.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
    Engine engine;
    // Points at a component of the loaded scene and does not own it.
    MessageListLanguage* picker = nullptr;
};

TEST_F(LanguagePickerTest, EveryOpeningListsTheElevenLanguagesOnce) {
    ASSERT_NE(picker, nullptr);
    // Fewer flags than languages: the entries past them keep the picture of the template, which
    // is the first entry.
    AllLanguages::listIconLang.resize(3);
    for (int i = 0; i < 3; ++i)
        AllLanguages::listIconLang[static_cast<size_t>(i)].texture = "flag" + std::to_string(i);
    // The second round shows that the entries are not added to those of the first: there must be
    // 11 again, not 22.
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        ASSERT_TRUE(picker->gameObject()->activeSelf());
        const std::vector<GameObject*> entries = Entries();
        ASSERT_EQ(entries.size(), 11u) << "opening " << opening;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto* button = entries[i]->GetComponent<ButtonLanguage>();
            EXPECT_EQ(button->indexLang, static_cast<int>(i));
            EXPECT_EQ(button->listLanguageBox.Get(), picker->gameObject());
            const Text* name = entries[i]->Find("Name")->GetComponent<Text>();
            EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
            // Each name is drawn in the font of its own language, not in that of the current one.
            EXPECT_EQ(name->font, AllLanguages::FontA(static_cast<int>(i)));
            EXPECT_EQ(entries[i]->Find("Avatar")->GetComponent<Image>()->sprite.texture,
                      "flag" + std::to_string(i < 3 ? i : 0));
        }
        EXPECT_EQ(Label("Canvas/MessageListLanguage/Panel/Title"), AllLanguages::menuLanguage[0]);
        ASSERT_TRUE(engine.clickHandler("ButtonCloseLanguage"));
        Frames(30);
        // The picker must be hidden again before the second round, or that round would not test a
        // real opening.
        EXPECT_FALSE(picker->gameObject()->activeSelf());
    }
}

TEST_F(LanguagePickerTest, ChoosingALanguageSavesItAndRefreshesEveryScreen) {
    GameObject* settings = engine.CreateObject("SettingsStandIn");
    GameObject* pause = engine.CreateObject("PauseStandIn");
    auto* settingsProbe = settings->AddComponent<LanguageRefreshProbe>();
    auto* pauseProbe = pause->AddComponent<LanguageRefreshProbe>();
    // The picker finds the dialogs through these two fields, so they must be set before a language
    // is chosen.
    picker->settingBox = settings;
    picker->pauseBox = pause;
    ASSERT_EQ(Label("Canvas/Page/Title"), AllLanguages::menuSetting[0]);

    Open();
    auto clip = std::make_shared<AudioClip>();
    // Silence is enough, but the clip needs some length so that it is still playing when isPlaying
    // is checked below.
    clip->samples.assign(44100, 0);
    Modules::audioButton = clip;
    // Japanese is further down the list than the picker shows: the player scrolls to it.
    ASSERT_TRUE(testing::ScrollIntoView(engine, "LanguageJP", [&] { Frames(1); }));
    ASSERT_TRUE(engine.clickHandler("LanguageJP"));
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
    EXPECT_EQ(Modules::autoCheckLang, 1) << "the picker leaves the start-up rule alone";
    EXPECT_EQ(settingsProbe->calls, std::vector<std::string>{"StartShowMessage"});
    EXPECT_EQ(pauseProbe->calls, std::vector<std::string>{"UpdateLanguages"});
    EXPECT_EQ(Label("Canvas/Page/Title"), AllLanguages::menuSetting[7]);
    // The two labels cover both font lists: the title takes its font from the first and the note
    // from the second.
    EXPECT_EQ(engine.Find("Canvas/Page/Title", true)->GetComponent<Text>()->font, AllLanguages::FontA(7));
    EXPECT_EQ(engine.Find("Canvas/Page/NoteMissions", true)->GetComponent<Text>()->font,
              AllLanguages::FontB(7));
    // Read directly after the click, before another frame gives the animator a chance to act on
    // the trigger.
    EXPECT_TRUE(picker->GetComponent<Animator>()->IsTriggerSet("TriClose"));
    ASSERT_FALSE(Modules::audioSource.empty());
    EXPECT_EQ(Modules::audioSource[0]->clip, clip);
    EXPECT_TRUE(Modules::audioSource[0]->isPlaying()) << "the button sound";

    // The next opening is titled in the chosen language.
    Frames(30);
    // Reopening shows that the title is taken from the current language at each opening and is not
    // left over from the first.
    Open();
    EXPECT_EQ(Label("Canvas/MessageListLanguage/Panel/Title"), AllLanguages::menuLanguage[7]);
}

TEST_F(LanguagePickerTest, AnIndexOutsideTheTablesChangesNothing) {
    Open();
    // With eleven languages the valid indexes are 0 to 10, so these are the nearest values outside
    // on either side.
    for (int bad : {-1, 11}) {
        picker->ChangeLanguage(bad);
        EXPECT_EQ(Modules::indexLanguage, 0) << bad;
        // An empty result means that nothing was saved, not even the language already in use.
        EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "") << bad;
        EXPECT_FALSE(picker->GetComponent<Animator>()->IsTriggerSet("TriClose")) << bad;
    }
}

TEST_F(LanguagePickerTest, TheBackKeyClosesWithoutAChange) {
    Open();
    engine.input().QueueKey(Key::back, true);
    // Press and release are queued with a frame between them, so that the game sees the key held
    // down before it goes up.
    Frames(1);
    engine.input().QueueKey(Key::back, false);
    Frames(30);
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_FALSE(picker->gameObject()->activeSelf()) << "the close animation ends by hiding the picker";
}

TEST_F(LanguagePickerTest, TheLabelPlateWidensWithItsTextWithoutMarkup) {
    GameObject* label = engine.Find("Canvas/TapLabel/Text", true);
    auto* scale = label->GetComponent<AutoScaleUILabel>();
    auto* text = label->GetComponent<Text>();
    auto* plate = engine.Find("Canvas/TapLabel", true)->GetComponent<RectTransform>();
    ASSERT_NE(scale, nullptr);
    // Simple round values make the expected widths easy to follow: "Tap to play" has 11
    // characters, so its plate is 100 + 7 * 11 = 177 wide.
    scale->widthStart = 100;
    scale->widthPerUnit = 7;
    struct Case {
        const char* text;
        float units;  // characters under the headless fixed-advance measurer
    };
    // Markup does not count, so the coloured "GO" with its exclamation mark is 3 units and gives
    // 121. The last two rows show that characters are counted and not bytes.
    for (const Case& c : {Case{"", 0}, Case{"Tap to play", 11}, Case{"<color=lime>GO</color>!", 3},
                          Case{"\u30BF\u30C3\u30D7", 3}, Case{"\u0627\u0644\u0645\u0633", 4}}) {
        text->text = c.text;
        Frames(2);
        EXPECT_FLOAT_EQ(plate->size().x, 100 + 7 * c.units) << c.text;
        // The gap between plate and text stays the same at each width: with a gap of 40, a plate
        // of 177 holds a text of 137.
        EXPECT_FLOAT_EQ(plate->size().x - label->GetComponent<RectTransform>()->size().x, scale->deltaWidth)
            << c.text;
    }
    // The gap comes from the scene's own sizes, 200 - 160 = 40, and the texts set above must not
    // have altered it.
    EXPECT_FLOAT_EQ(scale->deltaWidth, 40) << "the scene's 200-wide plate around a 160-wide text";
}

TEST(TextWrap, ClosingMarksNeverBeginALine) {
    // Japanese and Chinese have no spaces: lines are cut between characters, but never before the
    // comma, full stop or bracket that closes the text before it.
    const FixedAdvanceMeasurer measurer;
    TextLayoutSettings settings;
    settings.fontSize = 10;
    settings.wrap = true;
    for (const char* sample :
         {"\u8D70\u3063\u3066\u3044\u308B\u3068\u3001\u9053\u306E\u4E0A\u3002\u62FE\u3044",
          "\u53CB\u9054(\u30B3\u30A4\u30F3)\u3002\u62DB\u5F85",
          "\u4F60\u597D\uFF0C\u4E16\u754C\uFF01\u518D\u89C1"}) {
        // Eleven widths from 10 to 60 move the cut through each sample, so that a mark would often
        // fall at the start of a line if nothing held it back.
        for (float width = 10; width <= 60; width += 5) {
            const TextLayoutResult result =
                LayoutText({TextRun{sample, Color{}}}, settings, width, 1000, measurer);
            std::string joined;
            for (const TextLine& line : result.lines) {
                std::string lineText;
                // A line may consist of several runs, so they are joined before its beginning is
                // examined.
                for (const PlacedRun& run : line.runs) lineText += run.text;
                // Searching backwards from position 0 can match only at the very start, so a
                // result of 0 means that the line begins with the mark.
                for (const char* mark : {"\u3001", "\u3002", "\uFF0C", "\uFF01", ")"})
                    EXPECT_NE(lineText.rfind(mark, 0), 0u)
                        << sample << " at width " << width << ": " << lineText;
                joined += lineText;
            }
            // Joining the lines must give back the sample exactly, so a rule that dropped or
            // repeated a character to avoid a bad cut would fail here.
            EXPECT_EQ(joined, sample) << "nothing lost at width " << width;
        }
    }
}

}  // namespace
}  // namespace tb::testing
