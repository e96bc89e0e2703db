/*
 * Runs coroutines on the HookProbe of a one-object scene and checks, frame by frame, when a wait
 * lets them go on. Sequence and Child add a word to a Steps list as they pass each stage, so the
 * list shows how far a routine has got. The tests start a routine through the component, advance
 * the engine with Frames, then compare the list and the engine's count of routines.
 */
#include <gtest/gtest.h>

#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

struct Steps {
    std::vector<std::string> seen;
};

Routine Child(Steps& s) {
    s.seen.push_back("child-begin");
    co_await NextFrame();
    s.seen.push_back("child-end");
}

// The coroutine holds the reference and the pointer, not copies, so the caller's Steps and flag
// must outlive it.
Routine Sequence(Steps& s, bool* flag) {
    s.seen.push_back("begin");
    co_await WaitSeconds(0.5f);
    s.seen.push_back("after-wait");
    co_await WaitUntil([flag] { return *flag; });
    s.seen.push_back("after-flag");
    co_await Child(s);
    s.seen.push_back("end");
}

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
        rec = engine.Find("A")->GetComponent<HookProbe>();
    }
    HookProbe* rec = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenResumesWhenEachWaitEnds) {
    Steps s;
    bool flag = false;
    rec->StartRoutine(Sequence(s, &flag));
    EXPECT_EQ(s.seen, (std::vector<std::string>{"begin"}));
    // 29 frames must fall short of the 0.5 s wait and 31 must be past it.
    Frames(29);
    EXPECT_EQ(s.seen.size(), 1u);
    Frames(2);
    EXPECT_EQ(s.seen.back(), "after-wait");
    Frames(5);
    EXPECT_EQ(s.seen.back(), "after-wait");
    flag = true;
    Frames(1);
    // The child starts in the same frame in which the flag is seen; its end and the parent's end
    // then share the next frame.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"begin", "after-wait", "after-flag", "child-begin"}));
    Frames(1);
    EXPECT_EQ(s.seen.back(), "end");
    Frames(1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroButRealtimeWaitRuns) {
    Steps scaled, real;
    auto make = [](Steps& s, bool realtime) -> Routine {
        if (realtime)
            co_await WaitSecondsRealtime(0.25f);
        else
            co_await WaitSeconds(0.25f);
        s.seen.push_back("done");
    };
    rec->StartRoutine(make(scaled, false));
    rec->StartRoutine(make(real, true));
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_TRUE(scaled.seen.empty());
    EXPECT_EQ(real.seen.size(), 1u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    Steps s;
    bool flag = false;
    rec->StartRoutine(Sequence(s, &flag));
    engine.Find("A")->SetActive(false);
    // 60 frames outlast the 0.5 s wait, so a routine still running would have added "after-wait".
    Frames(60);
    EXPECT_EQ(s.seen.size(), 1u);
    EXPECT_EQ(engine.routineCount(), 0u);

    engine.Find("A", true)->SetActive(true);
    Steps t;
    rec->StartRoutine(Sequence(t, &flag));
    engine.Destroy(engine.Find("A"));
    Frames(60);
    EXPECT_EQ(t.seen.size(), 1u);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartOne) {
    engine.Find("A")->SetActive(false);
    Steps s;
    bool flag = true;
    // The coroutine object is made before StartRoutine can refuse it; the empty list shows that
    // making it runs none of its body.
    EXPECT_EQ(rec->StartRoutine(Sequence(s, &flag)), 0u);
    EXPECT_TRUE(s.seen.empty());
}

}  // namespace
}  // namespace tb::testing
