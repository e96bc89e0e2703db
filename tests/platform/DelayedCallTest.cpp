/*
 * Checks calls scheduled by name on a component: when they fall due, how they repeat, how they are
 * cancelled and what ends them. The fixture puts one HookProbe on object A; a test schedules by
 * name, steps frames of 1/60 s and reads the probe's counters, so delays translate into frame
 * counts.
 */
#include <gtest/gtest.h>

#include "platform/scene/UnknownNames.h"
#include "platform/time/Time.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

class DelayedCallTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
        rec = engine.Find("A")->GetComponent<HookProbe>();
    }
    // Raw pointer into the scene: it dangles once A is destroyed, so counters must be read before
    // that.
    HookProbe* rec = nullptr;
};

TEST_F(DelayedCallTest, OnceAfterItsDelayAndTwiceWhenScheduledTwice) {
    rec->Invoke("Fire", 0.5f);
    rec->Invoke("Fire", 0.5f);
    EXPECT_TRUE(rec->IsInvoking("Fire"));
    // 29 frames are 0.483 s, short of the delay; two more reach 0.517 s, a frame past 0.5 s, so
    // float rounding cannot decide the result.
    Frames(29);
    EXPECT_EQ(rec->fired, 0);
    Frames(2);
    EXPECT_EQ(rec->fired, 2);
    EXPECT_FALSE(rec->IsInvoking("Fire"));
}

TEST_F(DelayedCallTest, RepeatingCallsFirstDelayThenInterval) {
    rec->InvokeRepeating("Tick", 0.5f, 0.25f);
    Frames(60);  // 1 s: at 0.5, 0.75 and 1.0
    EXPECT_EQ(rec->ticks, 3);
    rec->CancelInvoke("Tick");
    Frames(60);
    EXPECT_EQ(rec->ticks, 3);
}

TEST_F(DelayedCallTest, CancelByNameLeavesOtherNames) {
    rec->Invoke("Fire", 0.1f);
    rec->Invoke("Tick", 0.1f);
    rec->CancelInvoke("Fire");
    EXPECT_FALSE(rec->IsInvoking("Fire"));
    EXPECT_TRUE(rec->IsInvoking());
    Frames(10);
    EXPECT_EQ(rec->fired, 0);
    EXPECT_EQ(rec->ticks, 1);
    rec->Invoke("Fire", 0.1f);
    rec->Invoke("Tick", 0.1f);
    rec->CancelInvoke();
    Frames(10);
    EXPECT_EQ(rec->fired, 0);
    EXPECT_EQ(rec->ticks, 1);
}

TEST_F(DelayedCallTest, FrozenAtTimeScaleZero) {
    rec->Invoke("Fire", 0.2f);
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(rec->fired, 0);
    Time::SetTimeScale(1);
    Frames(13);
    EXPECT_EQ(rec->fired, 1);
}

TEST_F(DelayedCallTest, KeepFiringWhileInactiveAndDieWithTheComponent) {
    rec->InvokeRepeating("Tick", 0.1f, 0.1f);
    engine.Find("A")->SetActive(false);
    // 31 frames are 0.517 s, which covers calls at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    Frames(31);
    EXPECT_EQ(rec->ticks, 5);
    Handle<HookProbe> h = rec;
    engine.DestroyImmediate(engine.Find("A", true));
    EXPECT_FALSE(h);
    Frames(30);  // nothing left to call; must not touch freed memory
    EXPECT_EQ(engine.delayedCalls().size(), 0u);
}

TEST_F(DelayedCallTest, UnknownOperationIsWarnedOnceWhereItIsScheduledNotFatal) {
    // A report of this name earlier in the process would otherwise suppress the warning expected
    // below.
    ForgetReportedNames();
    int before = Log::ErrorCount();
    rec->Invoke("NoSuchOperation", 0);
    EXPECT_EQ(Log::LastLine(),
              "HookProbe has no operation 'NoSuchOperation' (Invoke on A); calls by this name do nothing");
    // Marker line: a second warning would replace it as the last line.
    Log::Info("after the first");
    rec->Invoke("NoSuchOperation", 0);
    Frames(1);  // both fall due and do nothing, quietly
    EXPECT_EQ(Log::LastLine(), "after the first");
    EXPECT_EQ(Log::ErrorCount(), before);
    EXPECT_EQ(engine.delayedCalls().size(), 0u);
}

}  // namespace
}  // namespace tb::testing
