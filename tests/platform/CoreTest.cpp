/*
 * Pins down the edge behaviour of the engine's basics: random ranges, rounding, transforms and
 * rotations, the object hierarchy, and input queued between frames. Random and rounding tests call
 * static functions, with the generator seeded first so that a failure repeats. Input tests drive
 * an InputState directly, where queued events become visible only through BeginFrame. Transform
 * and hierarchy tests take an engine from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/input/Input.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

TEST(RandomTest, IntRangeExcludesTheUpperEndAndCollapsesEmptyRanges) {
    Random::Seed(7);
    std::set<int> seen;
    // 2000 draws make it practically certain that 2, 3 and 4 all turn up, so a value missing from
    // the set means a wrong range.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(9, 3), 9);
    // The width of this range, 2^32 - 1, does not fit in an int, so it must not be computed as
    // one.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatRangeStaysInsideBothEndsAndTheSeedRepeats) {
    Random::Seed(3);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(1.5f, 2.0f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 2.0f);
        first.push_back(v);
    }
    // Seeding again restarts the sequence; the floats must match exactly, not nearly.
    Random::Seed(3);
    for (float f : first) ASSERT_EQ(Random::Range(1.5f, 2.0f), f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0},    {1.5, 2},    {2.5, 2},   {-0.5, 0}, {-1.5, -2},
                                            {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundToInt(in), out) << in;
    // Values beyond int saturate, and NaN gives the smallest int.
    EXPECT_EQ(RoundToInt(1e20), INT32_MAX);
    EXPECT_EQ(RoundToInt(std::nan("")), INT32_MIN);
}

TEST_F(EngineTest, EulerAnglesReadBackWhatWasWrittenAndWorldTransformsCompose) {
    GameObject* parent = engine.CreateObject("P");
    GameObject* child = engine.CreateObject("C", parent);
    child->transform().SetLocalEulerAngles({0, 270, 180});
    // Several Euler triples describe the same turn; the one that was written must come back.
    EXPECT_EQ(child->transform().localEulerAngles(), (Vec3{0, 270, 180}));
    EXPECT_EQ(child->transform().eulerAngles(), (Vec3{0, 270, 180}));

    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10, so x is
    // 12.
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);  // +z turned 90 degrees about y points along +x
    EXPECT_NEAR(p.z, 0, 1e-4);
    Vec3 back = parent->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.z, 1, 1e-4);

    // Detaching rewrites the local position to keep the world position, but the parent's scale of
    // 2 is not carried over.
    child->SetParent(nullptr, /*worldPositionStays=*/true);
    EXPECT_NEAR(child->transform().localPosition().x, 12, 1e-4);
    EXPECT_EQ(child->transform().lossyScale(), (Vec3{1, 1, 1}));
}

TEST(QuatTest, EulerRoundTripsThroughTheQuaternion) {
    Random::Seed(11);
    for (int i = 0; i < 500; ++i) {
        Vec3 e{Random::Range(-89.0f, 89.0f), Random::Range(-360.0f, 360.0f), Random::Range(-360.0f, 360.0f)};
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.ToEuler());
        // Compares where the axes end up, not the angles, since different angles can mean the same
        // rotation.
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
            ASSERT_LT(Vec3::Distance(q * v, back * v), 1e-4f) << e.x << " " << e.y << " " << e.z;
        }
    }
}

TEST_F(EngineTest, HierarchyRefusesCyclesAndFindsByPath) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B", a);
    GameObject* c = engine.CreateObject("C", b);
    // C is a descendant of A, so the call must leave A at the root.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(engine.Find("A/B/C"), c);
    EXPECT_EQ(a->Find("B/C"), c);
    EXPECT_EQ(c->Path(), "A/B/C");
    EXPECT_EQ(engine.Find("C"), c);  // a bare name at any depth
    // Find skips C because an ancestor is inactive, though C's own flag stays set; passing true
    // includes such objects.
    b->SetActive(false);
    EXPECT_EQ(engine.Find("A/B/C"), nullptr);
    EXPECT_EQ(engine.Find("A/B/C", true), c);
    EXPECT_EQ(engine.Find("C"), nullptr);
    EXPECT_EQ(engine.Find("C", true), c);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
}

TEST(InputTest, ATapWithinOneFrameStillShowsAsBeganThenEnded) {
    InputState in;
    in.QueueTouch(0, TouchPhase::began, {10, 10});
    in.QueueTouch(0, TouchPhase::ended, {10, 10});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::began);
    // Only one phase per touch is shown in a frame; the end waits for the next BeginFrame, and the
    // touch is gone after that.
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, KeysMapToActionsAndAQuickPressLastsOneFrame) {
    InputState in;
    in.QueueKey(KeyFromName("a"), true);
    in.QueueKey(KeyFromName("a"), false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetActionDown(InputAction::moveLeft));
    EXPECT_TRUE(in.GetKey(Key::a));
    in.BeginFrame();
    // The release was queued in the same frame as the press but is held back, so the press is
    // visible for one whole frame.
    EXPECT_FALSE(in.GetActionDown(InputAction::moveLeft));
    EXPECT_TRUE(in.GetKeyUp(Key::a));
    EXPECT_EQ(ActionForKey(KeyFromName("back")), InputAction::back);
    EXPECT_EQ(ActionForKey(KeyFromName("space")), InputAction::useHoverboard);
    EXPECT_EQ(KeyFromName("F1"), Key::none);
    EXPECT_EQ(KeyName(Key::z), "z");
    // Digits and Backspace came after the letters; every key's name reads back as that key.
    for (int k = static_cast<int>(Key::back); k <= static_cast<int>(kLastKey); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    }
    EXPECT_EQ(KeyName(Key::digit7), "7");
}

}  // namespace
}  // namespace tb::testing
