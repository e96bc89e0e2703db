// The gesture reader on a 1080 × 1920 screen at the default sensitivity (thresholds 48 reference
// pixels): which drags make which swipe, one swipe a touch, the flag that lets the hero buffer a
// swipe, and the double tap through the page's 0.25 s window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GestureReader.h"
#include "flow/PageMainGame.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb {
namespace {

const Vec2 kScreen{1080, 1920};
const Vec2 kReference{480, 800};
const Vec2 kThreshold{48, 48};
const Vec2 kStart{540, 960};

struct DragCase {
    float dx, dy;
    SwipeDirection expected;
};

TEST(GestureReaderTest, ADragSwipesOnlyPastItsAxisThresholdAndATieIsVertical) {
    // 48 × 1080 / 480 = 108 pixels across, 48 × 1920 / 800 = 115.2 pixels along.
    const DragCase cases[] = {
        {108, 0, SwipeDirection::none},
        {109, 0, SwipeDirection::right},
        {-109, 0, SwipeDirection::left},
        {-108, 30, SwipeDirection::none},
        {0, 115, SwipeDirection::none},
        {0, 116, SwipeDirection::up},
        {0, -116, SwipeDirection::down},
        {30, -115, SwipeDirection::none},
        {120, 120, SwipeDirection::up},
        // Equal travel is vertical, so 115 across does not swipe although it is past 108.
        {115, 115, SwipeDirection::none},
        {-116, -116, SwipeDirection::down},
    };
    for (const DragCase& c : cases) {
        GestureReader reader;
        reader.Down(kStart, kScreen);
        SwipeCommand got = reader.Held(kStart + Vec2{c.dx, c.dy}, kScreen, kThreshold, kReference);
        EXPECT_EQ(got.direction, c.expected) << "drag " << c.dx << ", " << c.dy;
    }
}

TEST(GestureReaderTest, OneTouchMakesOneSwipeAndOnlyTheFirstSinceTheReleaseMayBeBuffered) {
    GestureReader reader;
    // Held short of the threshold however long: nothing.
    reader.Down(kStart, kScreen);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(reader.Held(kStart + Vec2{60, 10}, kScreen, kThreshold, kReference).direction,
                  SwipeDirection::none);
    }
    SwipeCommand first = reader.Held(kStart + Vec2{-200, 0}, kScreen, kThreshold, kReference);
    EXPECT_EQ(first.direction, SwipeDirection::left);
    EXPECT_TRUE(first.checkMoreMove);
    EXPECT_EQ(reader.oldSwipe, "left");
    // The same finger going on, even far the other way, swipes no more.
    EXPECT_EQ(reader.Held(kStart + Vec2{400, 0}, kScreen, kThreshold, kReference).direction,
              SwipeDirection::none);
    EXPECT_EQ(reader.Held(kStart + Vec2{0, -600}, kScreen, kThreshold, kReference).direction,
              SwipeDirection::none);

    // A second finger before the first is lifted swipes once more, but not as a fresh swipe.
    reader.Down({100, 300}, kScreen);
    SwipeCommand second = reader.Held({100, 500}, kScreen, kThreshold, kReference);
    EXPECT_EQ(second.direction, SwipeDirection::up);
    EXPECT_FALSE(second.checkMoreMove);

    // Lifted and touched again: fresh.
    reader.Up();
    EXPECT_EQ(reader.Held(kStart + Vec2{0, -600}, kScreen, kThreshold, kReference).direction,
              SwipeDirection::none);
    reader.Down(kStart, kScreen);
    SwipeCommand third = reader.Held(kStart + Vec2{0, -200}, kScreen, kThreshold, kReference);
    EXPECT_EQ(third.direction, SwipeDirection::down);
    EXPECT_TRUE(third.checkMoreMove);
}

// Counts the page's hoverboard requests, as the hero's UseSkis will take them.
class SkisProbe : public Component {
public:
    int uses = 0;
    void UseSkis() { ++uses; }
    static void Describe(TypeDescriber<SkisProbe>& d) { d.Operation("UseSkis", &SkisProbe::UseSkis); }
};

TB_COMPONENT(SkisProbe)

class PageGestureTest : public testing::StateTest {
protected:
    void SetUp() override {
        engine.screen = {1080, 1920};
        Modules::valueSensitivity = 60;
        Json scene = Json::parse(R"({"objects": [
            {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "PageMainGame"}]},
            {"name": "Hero", "components": [{"type": "SkisProbe"}]}]})");
        ASSERT_TRUE(engine.LoadSceneFromJson("Gestures", scene));
        page = engine.Find("MainCamera")->GetComponent<PageMainGame>();
        engine.Frame(kFrame);  // the page's start resets the menu, which looks for a hero
        Modules::mainCharacter = engine.Find("Hero");
        probe = engine.Find("Hero")->GetComponent<SkisProbe>();
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.Frame(kFrame);
    }
    void Tap(Vec2 at) {
        page->TouchDown(at);
        page->TouchUp();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    PageMainGame* page = nullptr;
    SkisProbe* probe = nullptr;
};

TEST_F(PageGestureTest, TheDefaultSensitivityLowersBothThresholdsByTwo) {
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 48);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, 48);
    Modules::valueSensitivity = 20;  // d = (50 − 20) / 10 × 2 = 6
    Modules::UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 56);
    EXPECT_FLOAT_EQ(page->originSwipeDistY, 50);
}

TEST_F(PageGestureTest, TwoTapsWithinAQuarterSecondAndTwentyTwoAndAHalfPixelsTakeTheHoverboard) {
    struct Case {
        const char* what;
        float gap;    // seconds between the taps
        Vec2 offset;  // of the second tap
        int uses;
    };
    const Case cases[] = {
        {"close and quick", 0.2f, {22.5f, 0}, 1},
        {"diagonal just inside", 0.1f, {15.9f, 15.9f}, 1},
        {"too far", 0.1f, {23, 0}, 0},
        {"too late", 0.3f, {5, 0}, 0},
    };
    Vec2 at{300, 700};
    for (const Case& c : cases) {
        Wait(1);  // every earlier tap's window is over
        probe->uses = 0;
        Tap(at);
        Wait(c.gap);
        Tap(at + c.offset);
        EXPECT_EQ(probe->uses, c.uses) << c.what;
    }

    // A third quick tap after a double tap is a single tap again.
    Wait(1);
    probe->uses = 0;
    Tap(at);
    Tap(at);
    Tap(at);
    EXPECT_EQ(probe->uses, 1);
}

TEST_F(PageGestureTest, ANewSingleTapGetsAWholeWindowOfItsOwn) {
    // The window of a tap elsewhere, ending 0.05 s after the second tap, must not close this one.
    const Vec2 a{200, 500}, b{800, 1500};
    Tap(a);
    Wait(0.2f);
    Tap(b);
    Wait(0.1f);
    Tap(b);
    EXPECT_EQ(probe->uses, 1);
}

}  // namespace
}  // namespace tb
