/*
 * Checks the order and timing of component hooks, and what becomes of objects when they are
 * deactivated, destroyed or left behind by a scene change. The tests build a scene from JSON, step
 * whole frames and compare the hook log, or watch handles turn null. TakeLog forgets what it
 * returns, so its position in a test decides which hooks an expectation covers.
 */
#include <gtest/gtest.h>

#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, EveryObjectOfASceneWakesBeforeAnyStarts) {
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "HookProbe"}]},
        {"name": "B", "components": [{"type": "HookProbe"}], "children": [
            {"name": "C", "components": [{"type": "HookProbe"}]}]}]})");
    // Waking happens inside the load itself: these lines are logged before any frame has run.
    EXPECT_THAT(TakeLog(),
                ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"));
    Frames(1);
    auto log = TakeLog();
    // Guards the begin() + 3 below, which needs at least three entries.
    ASSERT_GE(log.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 3),
                ElementsAre("A.Start", "B.Start", "C.Start"));
    // Creation order everywhere; at 1/60 s the first frame has no fixed step yet.
    EXPECT_THAT(Only(log, ".Update"), ElementsAre("A.Update", "B.Update", "C.Update"));
    EXPECT_THAT(Only(log, ".LateUpdate"), ElementsAre("A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
}

TEST_F(EngineTest, ComponentAddedDuringPlayStartsBeforeItsFirstUpdate) {
    LoadScene(R"({"objects": [{"name": "A"}]})");
    Frames(1);
    engine.Find("A")->AddComponent<HookProbe>();
    EXPECT_THAT(TakeLog(), ElementsAre("A.Awake", "A.OnEnable"));
    Frames(2);  // the second frame has the first fixed step
    auto log = TakeLog();
    ASSERT_FALSE(log.empty());
    // Being at the front of the log puts Start ahead of the fixed step as well as of Update.
    EXPECT_EQ(log.front(), "A.Start");
    EXPECT_EQ(Only(log, ".Start").size(), 1u);
}

TEST_F(EngineTest, InactiveObjectGetsNoHooksUntilActivated) {
    // P carries no probe, so every logged line comes from Q, whose activity follows its parent's.
    LoadScene(R"({"objects": [{"name": "P", "active": false, "children": [
        {"name": "Q", "components": [{"type": "HookProbe"}]}]}]})");
    Frames(3);
    EXPECT_TRUE(TakeLog().empty());

    // P is inactive here, so the lookup passes true; once P is active, the plain Find below is
    // enough.
    engine.Find("P", true)->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Q.Awake", "Q.OnEnable"));
    Frames(1);
    EXPECT_EQ(TakeLog().front(), "Q.Start");

    engine.Find("P")->SetActive(false);
    EXPECT_THAT(TakeLog(), ElementsAre("Q.OnDisable"));
    Frames(2);
    EXPECT_TRUE(TakeLog().empty());

    // A second activation re-enables but neither wakes nor starts again.
    engine.Find("P", true)->SetActive(true);
    Frames(1);
    auto log = TakeLog();
    // SetActive logs OnEnable at once, before the frame adds its own hooks.
    EXPECT_EQ(log.front(), "Q.OnEnable");
    EXPECT_TRUE(Only(log, ".Awake").empty());
    EXPECT_TRUE(Only(log, ".Start").empty());
}

TEST_F(EngineTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "enabled": false}]}]})");
    Frames(2);
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // enabled.
    EXPECT_THAT(TakeLog(), ElementsAre("A.Awake"));
    engine.Find("A")->GetComponent<HookProbe>()->SetEnabled(true);
    Frames(1);
    auto log = TakeLog();
    // OnEnable comes from SetEnabled directly; the Start held back until now follows in the next
    // frame.
    EXPECT_EQ(log.at(0), "A.OnEnable");
    EXPECT_EQ(log.at(1), "A.Start");
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNull) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}],
                  "children": [{"name": "B", "components": [{"type": "HookProbe"}]}]}]})");
    Frames(1);
    // This raw pointer dangles once the frame below ends, so the later checks go through the
    // handles.
    GameObject* a = engine.Find("A");
    Handle<GameObject> ha = a;
    Handle<HookProbe> hb = engine.Find("A/B")->GetComponent<HookProbe>();
    // Drops the first frame's hooks, so the check for no Update covers only the frame after
    // Destroy.
    TakeLog();

    engine.Destroy(a);
    EXPECT_TRUE(ha);  // still there until the end of the frame
    EXPECT_TRUE(a->isDestroying());
    Frames(1);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    EXPECT_EQ(ha, nullptr);
    auto log = TakeLog();
    EXPECT_TRUE(Only(log, ".Update").empty()) << "a destroying object is not updated";
    // B was never passed to Destroy: it goes with its parent, and the parent's hook runs first.
    EXPECT_THAT(Only(log, ".OnDestroy"), ElementsAre("A.OnDestroy", "B.OnDestroy"));
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(EngineTest, DestroyImmediateAndDelayedDestroy) {
    LoadScene(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    Handle<GameObject> a = engine.Find("A");
    Handle<GameObject> b = engine.Find("B");
    // No frame is stepped before the next check: the handle reads null as soon as the call
    // returns.
    engine.DestroyImmediate(a.Get());
    EXPECT_FALSE(a);

    engine.Destroy(b.Get(), 0.5f);
    // 29 frames are 0.483 s, before the 0.5 s delay is up; 31 frames are 0.517 s, after it.
    Frames(29);
    EXPECT_TRUE(b);
    Frames(2);
    EXPECT_FALSE(b);
}

TEST_F(EngineTest, RemovingAComponentLeavesItsObject) {
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
    GameObject* a = engine.Find("A");
    Handle<HookProbe> r = a->GetComponent<HookProbe>();
    // Given a component instead of an object, Destroy removes just that component, so the pointer
    // a stays valid.
    engine.Destroy(r.Get());
    Frames(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(a->GetComponent<HookProbe>(), nullptr);
    EXPECT_EQ(engine.Find("A"), a);
}

TEST_F(EngineTest, SurvivingRootsLiveThroughASceneChange) {
    LoadScene(R"({"objects": [{"name": "Keep", "survives": true, "components": [{"type": "HookProbe"}]},
                              {"name": "Drop", "components": [{"type": "HookProbe"}]}]})");
    Handle<GameObject> keep = engine.Find("Keep");
    Handle<GameObject> drop = engine.Find("Drop");
    // Loading from JSON replaces the scene within the call, so Drop is already gone without a
    // frame being stepped.
    ASSERT_TRUE(engine.LoadSceneFromJson("Next", Json::parse(R"({"objects": [{"name": "New"}]})")));
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(engine.sceneName(), "Next");
    EXPECT_NE(engine.Find("New"), nullptr);
    EXPECT_NE(engine.Find("Keep"), nullptr);
}

TEST_F(EngineTest, SceneChangeRequestedDuringAFrameHappensAtItsEnd) {
    LoadScene(R"({"objects": [{"name": "A"}]})");
    // Unlike LoadSceneFromJson, this only leaves a request, so the old name still shows until a
    // frame has run.
    engine.LoadScene("Splash");  // a real file under assets/scenes
    EXPECT_EQ(engine.sceneName(), "Test");
    Frames(1);
    EXPECT_EQ(engine.sceneName(), "Splash");
    EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(EngineTest, AsyncSceneLoadLandsOnAFixedFrameWaitsForActivationAndFailsSafely) {
    LoadScene(R"({"objects": [{"name": "A"}]})");
    // A real file under assets/scenes that stays (the splash moves on to the loading screen at once).
    auto op = engine.LoadSceneAsync("test/CountUpAndDown");
    // Holds the loaded scene back: progress stops at 0.9 and the old scene stays, however many
    // frames pass, until this is set to true.
    op->allowSceneActivation = false;
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);  // read by the end of the request's frame, on any machine
    Frames(3);
    EXPECT_EQ(engine.sceneName(), "Test");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.sceneName(), "test/CountUpAndDown");

    // A missing file still completes the operation, so code waiting on isDone does not hang;
    // failed tells the outcomes apart, and the current scene stays.
    auto missing = engine.LoadSceneAsync("NoSuchScene");
    Frames(1);
    EXPECT_TRUE(missing->isDone);
    EXPECT_TRUE(missing->failed);
    EXPECT_EQ(engine.sceneName(), "test/CountUpAndDown");
}

TEST_F(EngineTest, BadSceneDataIsReportedAndSkipped) {
    int before = Log::ErrorCount();
    // What is sound is built; the load still says the scene is not the one its data meant.
    EXPECT_FALSE(engine.LoadSceneFromJson(
        "Test", Json::parse(R"({"objects": [{"name": "A", "colour": 1, "components": [
        {"type": "NoSuchType"}, {"type": "HookProbe", "nope": 1, "label": 5, "other": "Missing/Path"}]}]})")));
    EXPECT_EQ(Log::ErrorCount() - before, 5);  // key, type, field, kind, reference
    ASSERT_NE(engine.Find("A"), nullptr);
    auto* r = engine.Find("A")->GetComponent<HookProbe>();
    ASSERT_NE(r, nullptr);
    // A refused value leaves the member's default: the number 5 is not a string, so label keeps
    // "x", and the unresolved path leaves other null.
    EXPECT_EQ(r->label, "x");
    EXPECT_FALSE(r->other);
}

}  // namespace
}  // namespace tb::testing
