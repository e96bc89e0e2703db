// The small interface components the pages and dialogs share: button looks, random animation
// triggers, the track pool switch, dialog animation targets, the transition panel, the count-up
// number, the count-down digit and the result colours.

#include <algorithm>
#include <memory>

#include "flow/ButtonStatus.h"
#include "flow/CallAniRandom.h"
#include "flow/ColorBGWinLose.h"
#include "flow/EffectUpScore.h"
#include "flow/RunEffectPanel.h"
#include "flow/UpdateCountTime.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

// Scenes are built from JSON text inside each test, so the objects a test relies on stand next to
// its expectations. A reference in that JSON names an object path and a component, as in
// Full/Label#Text.
class SharedComponentsTest : public StateTest {
protected:
    void Load(const char* json) { ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(json))); }
    // The second argument makes the search include inactive objects; the tests depend on it to
    // reach a menu or dialog that starts hidden.
    GameObject* Find(const char* path) { return engine.Find(path, true); }
    // Time is turned into whole frames, and the added 0.5 rounds instead of truncating: 0.02 s
    // gives 1.2 + 0.5, so one frame, and 1.6 s gives 96. Without it a product just under a whole
    // number would lose a frame.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60);
    }
};

TEST_F(SharedComponentsTest, AButtonLooksAndActsEnabledOrDisabledAndLeavesOutWhatItLacks) {
    Load(R"({ "objects": [
      { "name": "Full", "components": [ { "type": "Image" }, { "type": "Button" },
          { "type": "ButtonStatus", "myBackground": "Full#Image", "myText": "Full/Label#Text", "myIcon": "Full/Icon#Image",
            "enableColorBackground": [0, 1, 0, 1], "disableColorBackground": [0.5, 0.5, 0.5, 1],
            "enableColorText": [1, 1, 1, 1], "disableColorText": [0.2, 0.2, 0.2, 1] } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text" } ] },
                      { "name": "Icon", "components": [ { "type": "Image" } ] } ] },
      { "name": "Bare", "components": [ { "type": "Image", "color": [1, 0, 0, 1] }, { "type": "Button" },
          { "type": "ButtonStatus", "myBackground": "Bare#Image", "disableColorBackground": [0, 0, 1, 1],
            "disableColorText": [0, 0, 0, 1] } ],
        "children": [ { "name": "Label", "components": [ { "type": "Text", "color": [1, 1, 0, 1] } ] } ] } ] })");
    auto* full = Find("Full")->GetComponent<ButtonStatus>();
    full->Disable();
    EXPECT_FALSE(Find("Full")->GetComponent<Button>()->interactable);
    EXPECT_EQ(Find("Full")->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Find("Full/Label")->GetComponent<Text>()->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    // The icon has no colour fields of its own: it takes the text colour, here and again after
    // Enable.
    EXPECT_EQ(Find("Full/Icon")->GetComponent<Image>()->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    full->Enable();
    EXPECT_TRUE(Find("Full")->GetComponent<Button>()->interactable);
    EXPECT_EQ(Find("Full")->GetComponent<Image>()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Find("Full/Icon")->GetComponent<Image>()->color, (Color{1, 1, 1, 1}));

    // Bare names neither a text nor an icon, so both must be skipped without a crash. It still
    // carries a disabled text colour, and its child Label shows that the component does not search
    // for a label by itself.
    Find("Bare")->GetComponent<ButtonStatus>()->Disable();
    EXPECT_FALSE(Find("Bare")->GetComponent<Button>()->interactable);
    EXPECT_EQ(Find("Bare")->GetComponent<Image>()->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(Find("Bare/Label")->GetComponent<Text>()->color, (Color{1, 1, 0, 1}));  // not its label
}

TEST_F(SharedComponentsTest, TheShareVideoButtonIsEnabledOnlyWhenARecordingCanBeShared) {
    Load(R"({ "objects": [ { "name": "Share", "components": [ { "type": "Image" }, { "type": "Button" },
        { "type": "ButtonStatus", "myBackground": "Share#Image", "enableColorBackground": [0, 1, 0, 1],
          "disableColorBackground": [0.5, 0.5, 0.5, 1] } ] },
        { "name": "Plain", "components": [ { "type": "Button" } ] } ] })");
    GameObject* share = Find("Share");
    Button* button = share->GetComponent<Button>();
    // With no hook to ask, the answer counts as not available and the button is switched off.
    Modules::SetStatusButShareVideo(share);  // no recording service
    EXPECT_FALSE(button->interactable);

    bool available = true;
    // The lambda holds the local by reference, so changing the variable below changes the hook's
    // next answer without installing it again.
    Modules::hooks().videoAvailable = [&] { return available; };
    Modules::SetStatusButShareVideo(share);
    EXPECT_TRUE(button->interactable);
    available = false;
    Modules::SetStatusButShareVideo(share);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(share->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));

    // An object with a Button but no ButtonStatus is left alone: it stays interactable although
    // the hook says no at this point.
    Modules::SetStatusButShareVideo(Find("Plain"));
    EXPECT_TRUE(Find("Plain")->GetComponent<Button>()->interactable);
    // A null object must be accepted; the check is simply that the call returns.
    Modules::SetStatusButShareVideo(nullptr);
}

TEST_F(SharedComponentsTest, ARandomTriggerKeepsItsRhythmWhileHiddenAndFiresOnlyWhenAllIsShown) {
    // A fixed seed makes the random pauses the same in each run of the test.
    Random::Seed(7);
    Load(R"({ "objects": [
      { "name": "Main" },
      { "name": "Page", "children": [ { "name": "Icon", "components": [ { "type": "Animator" },
          { "type": "CallAniRandom", "myAnimator": "Page/Icon#Animator", "timeRandom": [0.5, 1.5] } ] } ] } ] })");
    auto* random = Find("Page/Icon")->GetComponent<CallAniRandom>();
    auto* animator = Find("Page/Icon")->GetComponent<Animator>();
    struct Step {
        bool mainSet, mainShown, pageShown, fires;
    };
    // Each row opens one more condition or swaps which one fails: no main object set, main object
    // hidden, page hidden, and at last everything shown. A null containMainGame counts as not
    // shown.
    const Step steps[] = {{false, false, true, false},
                          {true, false, true, false},
                          {true, true, false, false},
                          {true, true, true, true}};
    // 0.02 s is one frame, enough for the component to start and schedule its first call before
    // the loop checks for it.
    Seconds(0.02);  // started: the first call is on its way
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.mainSet) + std::to_string(s.mainShown) + std::to_string(s.pageShown));
        Modules::containMainGame = s.mainSet ? Find("Main") : nullptr;
        Find("Main")->SetActive(s.mainShown);
        Find("Page")->SetActive(s.pageShown);
        // A trigger stays set until something consumes or resets it, so one from an earlier row
        // could pass for a new one.
        animator->ResetTrigger("TriPlay");
        // The call must still be pending right after the page was switched, including the row that
        // hides it; otherwise the rhythm would stop for good once the page was hidden.
        EXPECT_TRUE(random->IsInvoking("PlayAnimation"));
        // Pauses lie between 0.5 and 1.5 s, so at least one call falls inside these 96 frames
        // whatever number was drawn.
        Seconds(1.6);                                     // longer than the longest pause
        if (!s.pageShown) Find("Page")->SetActive(true);  // a hidden animator forgets its triggers
        EXPECT_EQ(animator->IsTriggerSet("TriPlay"), s.fires);
    }
}

TEST_F(SharedComponentsTest, TheTrackPoolFollowsTheObjectThatCarriesTheSwitch) {
    Load(R"({ "objects": [ { "name": "Pool" },
      { "name": "Menu", "active": false, "components": [ { "type": "CheckActiveMain" } ] } ] })");
    Modules::poolTerrains = Find("Pool");
    GameObject* menu = Find("Menu");
    // No frame runs between the switch and the check, so the pool has to follow within the
    // SetActive call itself.
    menu->SetActive(true);
    EXPECT_TRUE(Find("Pool")->activeSelf());
    menu->SetActive(false);
    EXPECT_FALSE(Find("Pool")->activeSelf());
    // Without a pool both switches must pass harmlessly, as when the menu is toggled while no
    // track exists.
    Modules::poolTerrains = nullptr;
    menu->SetActive(true);
    menu->SetActive(false);
}

TEST_F(SharedComponentsTest, ADialogSoundsAsItOpensAndHidesItselfAtTheEndOfItsClose) {
    Load(R"({ "objects": [
      { "name": "Sounds", "components": [ { "type": "AudioSource" } ] },
      { "name": "Dialog", "active": false, "components": [
          { "type": "Animator", "controller": "ui/Dialog", "updateMode": "unscaledTime" },
          { "type": "DeactiveMessageBox" } ] } ] })");
    Modules::audioSource = {Find("Sounds")->GetComponent<AudioSource>()};
    auto clip = std::make_shared<AudioClip>();
    // The samples are silent; their number just keeps the source playing when it is checked 0.1 s
    // later.
    clip->samples.assign(44100, 0);
    Modules::audioShowMessage = clip;
    GameObject* dialog = Find("Dialog");
    // The animator is set to unscaled time, so its open and close clips advance although the game
    // clock stands still.
    Time::SetTimeScale(0);  // dialogs open during the pause
    dialog->SetActive(true);
    dialog->GetComponent<Animator>()->SetTrigger("TriOpen");
    Seconds(0.1);
    EXPECT_EQ(Modules::audioSource[0]->clip, clip);
    EXPECT_TRUE(Modules::audioSource[0]->isPlaying());

    Seconds(0.5);
    dialog->GetComponent<Animator>()->SetTrigger("TriClose");
    Seconds(0.1);
    EXPECT_TRUE(dialog->activeSelf());
    // The dialog is still active 0.1 s after the close trigger and inactive after 0.3 s, which
    // places the hiding at the end of the close clip rather than at the trigger.
    Seconds(0.2);
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(SharedComponentsTest, ATransitionPanelOpensAndGoesOrWaitsForItsClose) {
    Load(R"({ "objects": [
      { "name": "Opening", "components": [ { "type": "Image" }, { "type": "Animator", "controller": "ui/EffectPanel" },
                                           { "type": "RunEffectPanel" } ] },
      { "name": "Closing", "components": [ { "type": "Image", "color": [0, 0, 0, 0] },
          { "type": "Animator", "controller": "ui/EffectPanel" }, { "type": "RunEffectPanel", "startOpen": false } ] } ] })");
    Seconds(0.1);
    EXPECT_EQ(Find("Opening")->GetComponent<Animator>()->currentStateName(), "Open");
    // This reaches 1.0 s, just before the panel's end; the next 0.2 s step crosses it. Checking
    // both sides catches a panel that goes too early as well as one that stays.
    Seconds(0.9);
    EXPECT_NE(Find("Opening"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(Find("Opening"), nullptr);  // gone after 1.1 s

    GameObject* closing = Find("Closing");
    // Over a second has passed by now, so a panel with startOpen false neither opens nor removes
    // itself until CallClose is called.
    EXPECT_EQ(closing->GetComponent<Animator>()->currentStateName(), "Idle");
    closing->GetComponent<RunEffectPanel>()->CallClose();
    Seconds(0.6);
    EXPECT_EQ(closing->GetComponent<Animator>()->currentStateName(), "Close");
    EXPECT_NEAR(closing->GetComponent<Image>()->color.a, 1, 1e-4);  // the screen is covered
}

TEST_F(SharedComponentsTest, TheLoadingScreenCoversItselfBeforeTheGameSceneComes) {
    ASSERT_TRUE(engine.LoadSceneNow("Loading"));
    GameObject* panel = Find("Canvas/EffectPanel");
    ASSERT_NE(panel, nullptr);
    // The wait ends on the first frame that shows the panel, so the alpha check below sees the
    // very start of the fade. The limit of 1800 frames, 30 s, turns a panel that never comes into
    // a failure instead of a hang.
    for (int frame = 0; frame < 60 * 30 && !panel->activeSelf(); ++frame) engine.Frame(1.0f / 60);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_LT(panel->GetComponent<Image>()->color.a, 0.1f);  // it fades in, it does not flash
    Seconds(0.6);
    // The scene must not have changed yet: the cover has to be complete while the loading screen
    // is still there, or the switch would be visible.
    ASSERT_EQ(engine.sceneName(), "Loading");
    EXPECT_EQ(panel->GetComponent<Animator>()->currentStateName(), "Close");
    EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 1, 1e-4);
}

// The shown number, the font size and the red channel after each physics step of one effect.
struct Pulse {
    // The three lists grow together, one entry per step, so the same index in each means the same
    // step.
    std::vector<std::string> shown;
    std::vector<int> sizes;
    std::vector<float> reds;
};

// The effect's FixedUpdate is called by hand rather than through engine frames, so one call is
// exactly one step and the sequences can be compared entry by entry.
class EffectUpScoreTest : public SharedComponentsTest {
protected:
    // The starting text 7, size 20 and blue colour are the values the effect must replace, grow
    // from and return to.
    void SetUp() override {
        Load(R"({ "objects": [ { "name": "Best", "components": [
            { "type": "Text", "text": "7", "fontSize": 20, "color": [0, 0, 1, 1] }, { "type": "EffectUpScore" } ] } ] })");
        effect = Find("Best")->GetComponent<EffectUpScore>();
        text = Find("Best")->GetComponent<Text>();
        // One frame lets the component start before StartEffect is called on it.
        engine.Frame(1.0f / 60);  // started
    }
    // Starts the effect and records each step until mesEffect drops. The cap of 20 steps lies
    // above the expected 12, so an effect that does not end gives a wrong list instead of an
    // endless loop.
    Pulse Run(float score) {
        Pulse p;
        effect->StartEffect(score);
        for (int step = 0; step < 20 && effect->mesEffect; ++step) {
            effect->FixedUpdate();
            p.shown.push_back(text->text);
            p.sizes.push_back(text->fontSize);
            p.reds.push_back(text->color.r);
        }
        return p;
    }
    EffectUpScore* effect = nullptr;
    Text* text = nullptr;
};

TEST_F(EffectUpScoreTest, TheNumberCountsUpInTwelveStepsWithoutPassingItsTarget) {
    const Pulse p = Run(1000);
    // The count starts from zero, not from the 7 on display, and adds a tenth of the target per
    // step: 1000 / 10 = 100. It arrives at step ten and holds for the last two.
    EXPECT_EQ(p.shown, (std::vector<std::string>{"100", "200", "300", "400", "500", "600", "700", "800",
                                                 "900", "1000", "1000", "1000"}));
    // The size gains one point per step up to 20 + 5, stays there for one more step, then loses
    // one per step until it is back at 20.
    EXPECT_EQ(p.sizes, (std::vector<int>{21, 22, 23, 24, 25, 25, 24, 23, 22, 21, 20, 20}));
    EXPECT_NEAR(p.reds[4], 1.0f, 1e-5);           // the peak is the effect's yellow
    EXPECT_EQ(text->color, (Color{0, 0, 1, 1}));  // its own colour again
    EXPECT_FALSE(effect->mesEffect);

    // An odd target: the rounding of the shown number never runs past it either.
    const Pulse odd = Run(25);
    // A tenth of 25 is 2.5, so every other step lands on a half and has to be rounded for display.
    EXPECT_EQ(odd.shown.size(), 12u);
    for (const std::string& shown : odd.shown) EXPECT_LE(std::stoi(shown), 25);
    EXPECT_EQ(odd.shown.back(), "25");
}

TEST_F(EffectUpScoreTest, ZeroStaysZeroAndStillPulses) {
    const Pulse p = Run(0);
    // The length of the effect does not depend on the target: zero also takes twelve steps.
    EXPECT_EQ(p.shown, std::vector<std::string>(12, "0"));
    EXPECT_EQ(*std::max_element(p.sizes.begin(), p.sizes.end()), 25);
    EXPECT_EQ(p.sizes.back(), 20);
}

TEST_F(SharedComponentsTest, TheCountDownShowsThreeTwoOneThenResumesAndClosesInOneCall) {
    Load(R"({ "objects": [ { "name": "Dialog", "children": [
        { "name": "Digit", "components": [ { "type": "Text" },
            { "type": "UpdateCountTime", "parentMe": "Dialog" } ] } ] } ] })");
    // This frame runs before the pause so that the digit has started; the start itself writes the
    // 3, before any count call.
    engine.Frame(1.0f / 60);
    Time::SetTimeScale(0);
    GameObject* digit = Find("Dialog/Digit");
    auto* count = digit->GetComponent<UpdateCountTime>();
    Text* text = digit->GetComponent<Text>();
    EXPECT_EQ(text->text, "3");
    count->UpdateValueCount();
    EXPECT_EQ(text->text, "2");
    count->UpdateValueCount();
    EXPECT_EQ(text->text, "1");
    EXPECT_EQ(Time::timeScale(), 0);
    // The third call does everything at once: it writes 0, restores the time scale, hides the
    // dialog and marks the digit for destruction.
    count->UpdateValueCount();
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Find("Dialog")->activeSelf());
    // Destruction is deferred, which is why the text could still be read above; the object is gone
    // after the next frame.
    EXPECT_TRUE(digit->isDestroying());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Find("Dialog/Digit"), nullptr);
}

TEST_F(SharedComponentsTest, TheResultColoursTheBackgroundAndGlowForAWinOrALoss) {
    Load(R"({ "objects": [ { "name": "Result", "components": [ { "type": "ColorBGWinLose",
        "matBackground": { "color": "#000000" }, "matGlow": { "color": "#000000" },
        "winBackground": [0, 0.5, 0, 1], "loseBackground": [0.5, 0, 0, 1],
        "winGlow": [0, 1, 0, 1], "loseGlow": [1, 0, 0, 1] } ] } ] })");
    auto* result = Find("Result")->GetComponent<ColorBGWinLose>();
    // The method is called by name with the number 1, which has to arrive as true, the win case.
    // The direct call below covers the loss and shows that it replaces both colours.
    result->type().Call(*result, "SetColor", 1);
    EXPECT_EQ(result->matBackground->color, (Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(result->matGlow->color, (Color{0, 1, 0, 1}));
    result->SetColor(false);
    EXPECT_EQ(result->matBackground->color, (Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(result->matGlow->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tb::testing
