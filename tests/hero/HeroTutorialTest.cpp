/*
 * Walks the hero through the tutorial, in which stepGuide moves on only when the awaited swipe is
 * made, and the hint text and arrow follow the step. LoadWithGuide builds the guide panel and
 * starts at step 0; the tests then swipe and read the panel back.
 */
#include "platform/ui/Text.h"
#include "tests/hero/HeroFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

class HeroTutorialTest : public HeroTest {
protected:
    void LoadWithGuide() {
        AllLanguages::EnsureLoaded();
        Load(R"([{"name": "PanelGameGuide", "children": [
                   {"name": "TextGuide", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                   {"name": "ArrowGuide", "components": [{"type": "RectTransform"}]}]}])");
        Modules::panelGameGuide = engine.Find("PanelGameGuide");
        Modules::gameGuide = "YES";
        Modules::stepGuide = 0;
    }
    std::string Hint() const { return engine.Find("PanelGameGuide/TextGuide")->GetComponent<Text>()->text; }
    // The lookup includes inactive objects, because the last step hides the arrow.
    const GameObject& Arrow() const { return *engine.Find("PanelGameGuide/ArrowGuide", true); }
};

TEST_F(HeroTutorialTest, EachActionAdvancesOnlyFromTheStepBeforeIt) {
    LoadWithGuide();
    Modules::indexLanguage = 1;
    hero->MoveRight(true);  // not the awaited left swipe: the action happens, the step stays
    FramesUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_EQ(Modules::stepGuide, 0);
    hero->MoveLeft(true);
    FramesUntil([&] { return hero->doneMoveLeftRight; });
    // The previous left already led to step 1. This one goes to the outer lane, so the first row
    // below is an outward swipe that must leave the step and its hint unchanged.
    hero->MoveLeft(true);

    struct Step {
        void (*action)(HeroController&);
        int after;
        const TextList* hint;
        bool arrowShown;
        float arrowAngle;
    };
    const Step steps[] = {
        {[](HeroController& h) { h.MoveLeft(true); }, 1, &AllLanguages::playSwipeRight, true, 180},
        {[](HeroController& h) { h.MoveRight(true); }, 2, &AllLanguages::playSwipeUp, true, 270},
        {[](HeroController& h) { h.MoveUp(true); }, 3, &AllLanguages::playSwipeDown, true, 90},
        {[](HeroController& h) { h.MoveDown(true); }, 4, &AllLanguages::playUseHoverboard, false, 0},
    };
    for (const Step& s : steps) {
        // Waits until the hero is at rest, because a swipe during another action would be buffered
        // instead of performed at once.
        FramesUntil([&] {
            return hero->doneMoveLeftRight && hero->doneJumpHero && !hero->isDown && !hero->checkFalling;
        });
        s.action(*hero);
        EXPECT_EQ(Modules::stepGuide, s.after);
        EXPECT_EQ(Hint(), (*s.hint)[1]);
        EXPECT_EQ(Arrow().activeSelf(), s.arrowShown);
        if (s.arrowShown) {
            EXPECT_NEAR(Arrow().transform().localEulerAngles().z, s.arrowAngle, 0.01f);
        }
    }
}

TEST_F(HeroTutorialTest, AnOutwardSwipeInTheTutorialDoesNothingAndTheRoofCheckIsOff) {
    LoadWithGuide();
    hero->MoveLeft(true);
    FramesUntil([&] { return hero->doneMoveLeftRight; });
    ASSERT_EQ(Modules::stepGuide, 1);
    hero->MoveLeft(false);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_EQ(Modules::stepGuide, 1);
    Modules::allowUseHoverbike = false;
    // In an ordinary run the same 35 frames under open sky unlock the flag; in the tutorial it
    // must stay locked.
    Frames(35);
    EXPECT_FALSE(Modules::allowUseHoverbike);
}

}  // namespace
}  // namespace tb::testing
