// Animators: triggers, exit times, cross-fades, enabling, and the dialogs' open and close.

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "tests/animation/AnimationFixture.h"

namespace tb::testing {
namespace {

// Stands in for the dialogs' event receiver: the standard dialog controller's close ends in
// "DeactiveBox" and its open starts with "PlayAudioShow".
class DialogProbe : public Component {
public:
    int shown = 0;
    // Called from the closing clip's event, so the object is deactivated while its own animator is
    // at work.
    void DeactiveBox() { gameObject()->SetActive(false); }
    void PlayAudioShow() { ++shown; }
    static void Describe(TypeDescriber<DialogProbe>& d) {
        // Animation events find their target by these strings, so they must match the function
        // names in the dialog clips.
        d.Operation("DeactiveBox", &DialogProbe::DeactiveBox)
            .Operation("PlayAudioShow", &DialogProbe::PlayAudioShow);
    }
};
TB_COMPONENT(DialogProbe)

class AnimatorTest : public AnimationTest {
protected:
    // The controller text is pasted into the scene as raw JSON, so a name needs its own quotes, as
    // in "\"steps\"". Extra fields follow straight after it and must begin with a comma.
    Animator* Make(const std::string& controller, const std::string& extra = "") {
        LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "EventProbe"},
            {"type": "Animator", "controller": )" +
                  controller + extra + "}]}]}");
        return engine.Find("A")->GetComponent<Animator>();
    }
};

TEST_F(AnimatorTest, DialogOpensOnTriOpenAndCloseEndsByHidingIt) {
    LoadScene(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Box", "active": false, "components": [{"type": "DialogProbe"},
            {"type": "Animator", "controller": "ui/Dialog", "updateMode": "unscaledTime"}]}]}]})");
    // The box starts inactive, so the search has to include inactive objects.
    GameObject* box = engine.Find("Canvas/Box", true);
    auto* animator = box->GetComponent<Animator>();
    auto* probe = box->GetComponent<DialogProbe>();
    engine.time.timeScale = 0;  // the pause dialog opens over a paused game

    // The second round shows that a box hidden by its own closing clip opens again from the start,
    // not from where it stopped.
    for (int round = 0; round < 2; ++round) {
        box->SetActive(true);
        animator->SetTrigger("TriOpen");
        Frames(2);
        EXPECT_EQ(animator->currentStateName(), "Open");
        Seconds(0.5f);
        EXPECT_EQ(animator->currentStateName(), "Shown");
        EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);
        // The opening event fires once for each opening; a repeat within a round would put the
        // count ahead.
        EXPECT_EQ(probe->shown, round + 1);

        animator->SetTrigger("TriClose");
        Seconds(0.1f);
        // After 0.1 s the box is shrinking but must still be active, as the event that hides it
        // comes only at the end of the clip.
        EXPECT_TRUE(box->activeSelf());
        EXPECT_LT(box->transform().localScale().x, 1.0f);
        Seconds(0.2f);
        EXPECT_FALSE(box->activeSelf()) << "round " << round;
        // The final scale is in place even though the event at the end of the clip deactivated the
        // object.
        EXPECT_FLOAT_EQ(box->transform().localScale().x, 0.0f);
    }
    // Hidden again, nothing is pending: activating shows the default state only.
    box->SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Hidden");
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    library().AddController("slide", Json::parse(R"({"states": [{"name": "Run", "clip": {"name": "slide",
        "wrapMode": "loop", "curves": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]}}]})"));
    LoadScene(R"({"objects": [
        {"name": "Scaled", "components": [{"type": "Animator", "controller": "slide"}]},
        {"name": "Unscaled", "components": [{"type": "Animator", "controller": "slide", "updateMode": "unscaledTime"}]}
    ]})");
    // Both animators share one controller whose clip moves x from 0 to 1 in one second, so x
    // equals the normalized time. Only the update mode can make them differ: at 0.5 s one reads 0
    // and the other about 0.5.
    engine.time.timeScale = 0;
    Seconds(0.5f);
    auto* scaled = engine.Find("Scaled")->GetComponent<Animator>();
    auto* unscaled = engine.Find("Unscaled")->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine.Find("Scaled")->transform().localPosition().x, 0.0f);
    EXPECT_NEAR(unscaled->normalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(engine.Find("Unscaled")->transform().localPosition().x, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThem) {
    // Go is usable only in B, Next only in A, and Home from any state. That lets a trigger be set
    // in a state where no transition takes it.
    library().AddController("steps", Json::parse(R"({"defaultState": "A", "states": [
            {"name": "A"}, {"name": "B"}, {"name": "C"}],
        "transitions": [
            {"from": "B", "to": "C", "triggers": ["Go"]},
            {"from": "A", "to": "B", "triggers": ["Next"]},
            {"from": "*", "to": "A", "triggers": ["Home"]}]})"));
    Animator* animator = Make("\"steps\"");
    animator->SetTrigger("Go");  // no use in A: it stays set
    Frames(3);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    // Only one transition is taken per frame: A to B in the first, then B to C in the second
    // through the trigger left over from before.
    animator->SetTrigger("Next");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "B");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "C");  // the waiting trigger, consumed now
    EXPECT_FALSE(animator->IsTriggerSet("Go"));

    animator->SetTrigger("Home");
    animator->SetTrigger("Next");
    // Without this reset, Home would lead from C to A and the waiting Next would lead on to B
    // within the three frames, so ending in A proves that Next was cleared.
    animator->ResetTrigger("Next");
    Frames(3);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_FALSE(animator->IsTriggerSet("Home"));
    // Any-state transitions need toSelf to re-enter their own state.
    animator->SetTrigger("Home");
    Frames(2);
    EXPECT_TRUE(animator->IsTriggerSet("Home"));
}

TEST_F(AnimatorTest, ExitTimeAndCrossFadeReportTheStateBeingLeft) {
    // The first state lasts 0.5 s and its exit time of 1 means the end of its clip, so the fade
    // runs from about 0.5 s to 0.9 s. The clips hold x at 0 and 8, which makes the blend visible
    // in x.
    library().AddController("fade", Json::parse(R"({"states": [
            {"name": "In", "clip": {"name": "in", "length": 0.5, "curves": [{"property": "position.x", "keys": [[0, 0], [0.5, 0]]}]}},
            {"name": "Out", "clip": {"name": "out", "length": 1, "curves": [{"property": "position.x", "keys": [[0, 8], [1, 8]]}]}}],
        "transitions": [{"from": "In", "to": "Out", "exitTime": 1, "duration": 0.4}]})"));
    Animator* animator = Make("\"fade\"");
    Seconds(0.45f);
    EXPECT_FALSE(animator->isInTransition());
    // Now at 0.7 s, half of the 0.4 s fade is done and x is near 4. The limits are wide, as only a
    // real mixture of both clips matters here.
    Seconds(0.25f);
    ASSERT_TRUE(animator->isInTransition());
    // The state being left stays the current one until the fade ends; the new one is reported only
    // as the next state.
    EXPECT_EQ(animator->currentStateName(), "In");
    EXPECT_EQ(animator->nextStateName(), "Out");
    float x = animator->gameObject()->transform().localPosition().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 7.5f);
    Seconds(0.4f);
    EXPECT_EQ(animator->currentStateName(), "Out");
    EXPECT_FLOAT_EQ(animator->gameObject()->transform().localPosition().x, 8.0f);
}

TEST_F(AnimatorTest, EnablingStartsOverAndDisablingForgetsTriggers) {
    library().AddController("two",
                            Json::parse(R"({"states": [{"name": "Idle"}, {"name": "Play"}, {"name": "Reset"}],
        "transitions": [{"from": "Idle", "to": "Play", "triggers": ["TriPlay"]},
                        {"from": "Idle", "to": "Reset", "triggers": ["TriReset"]}]})"));
    Animator* animator = Make("\"two\"");
    // The second argument is the normalized time to start at, so 0.5 begins halfway. Play jumps
    // there at once, without a transition or a frame, and returns false for a state that doesn't
    // exist.
    ASSERT_TRUE(animator->Play("Play", 0.5f));
    EXPECT_EQ(animator->currentStateName(), "Play");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_FALSE(animator->Play("Nowhere"));

    animator->SetTrigger("TriPlay");  // not usable in Play: still set when disabled
    animator->SetEnabled(false);
    EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Play");  // a disabled animator stands still
    // A trigger set while disabled acts once enabled, from the default state.
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
    // Enabling returns to the default state immediately, before a frame has run. The trigger is
    // looked at only in the next frame, so Idle is seen first and Reset after it.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Reset");
}

TEST_F(AnimatorTest, BadControllerDataIsLoggedAndKeepsWhatIsSound) {
    int errors = Log::ErrorCount();
    // Seven faults are expected in the log: the default state doesn't exist, A appears twice, one
    // state has no name, C's clip is a number, one transition leads to an unknown Z, one has
    // neither trigger nor exit time, and one gives its triggers as text instead of a list.
    auto controller = library().AddController("bad", Json::parse(R"({"defaultState": "Nope",
        "states": [{"name": "A"}, {"name": "A"}, {"nombre": "B"}, {"name": "C", "clip": 5}],
        "transitions": [{"from": "A", "to": "Z", "triggers": ["T"]}, {"from": "A", "to": "C"},
                        {"from": "A", "to": "C", "triggers": "T"}, {"from": "A", "to": "C", "exitTime": 0.5}]})"));
    ASSERT_NE(controller, nullptr);
    // A and C are left: C loses only its clip, not its place. With the default name unknown, the
    // first state takes over, and only the transition with the exit time survives.
    EXPECT_EQ(controller->states.size(), 2u);
    EXPECT_EQ(controller->defaultState, 0);
    EXPECT_EQ(controller->transitions.size(), 1u);
    EXPECT_GE(Log::ErrorCount() - errors, 7);
    // A controller needs at least one state; otherwise none is created.
    EXPECT_EQ(library().AddController("empty", Json::parse(R"({"states": []})")), nullptr);
    // A missing controller file leaves the animator idle.
    Animator* animator = Make("\"no/such\"");
    Frames(2);
    // With no controller there is no current state, and asking for its name gives an empty string.
    EXPECT_EQ(animator->currentStateName(), "");
}

}  // namespace
}  // namespace tb::testing
