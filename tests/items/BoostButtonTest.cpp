// The run screen's boost buttons: the head start and the score booster, their refusals, the
// tutorial's last step, closing with the last boost, the desktop keys and the drop of the other
// button.

#include "flow/ButtonItemBuy.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBody2D.h"
#include "tests/items/ItemsFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

// Puts two boost buttons above each other on a bare scene: the head start at height 0 and the
// score booster at 120. The guide objects are there for the tutorial's last step, which changes
// the text and hides the icon.
class BoostButtonTest : public ItemsTest {
protected:
    void SetUp() override {
        AllLanguages::EnsureLoaded();
        LoadItems(R"([{"name": "Buttons"},
            {"name": "Guide", "children": [
              {"name": "TextGuide", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "IconItemBuy", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}])");
        // The buttons and the tutorial code find these objects through Modules, so both are set
        // before the first button is made.
        Modules::containButtonBuy = engine.Find("Buttons");
        Modules::panelGameGuide = engine.Find("Guide");
        Modules::allowUseHoverbike = true;
        // Five units to the side is the lane that the head start must keep to.
        hero->transform().SetPosition({5, 0, 0});
        headStart = Make("headStart", 0);
        booster = Make("scoreBooster", 120);
    }
    // Clones the button template into the container and then gives it its code, which decides
    // which boost a press uses and whom AddForeDown pushes.
    ButtonItemBuy* Make(const char* code, float y) {
        GameObject* button =
            engine.Instantiate(*engine.Template("panelShowBuyItems"), Modules::containButtonBuy.Get());
        button->transform().SetLocalPosition({0, y, 0});
        auto* b = button->GetComponent<ButtonItemBuy>();
        b->codeItem = code;
        return b;
    }
    static std::string Number(const ButtonItemBuy& b) {
        return Modules::GetChildObject(b.gameObject(), "Number")->GetComponent<Text>()->text;
    }
    static bool Closed(const ButtonItemBuy& b) { return b.GetComponent<Animator>()->IsInState("Close"); }
    // Holds the key for one frame and lets it go for another, so that a second call counts as a
    // new press.
    void Press(Key key) {
        engine.input().QueueKey(key, true);
        Frames(1);
        engine.input().QueueKey(key, false);
        Frames(1);
    }

    // A head start rides the hero's own lane.
    static bool Riding() { return Modules::useCable; }
    ButtonItemBuy* headStart = nullptr;
    ButtonItemBuy* booster = nullptr;
};

TEST_F(BoostButtonTest, AHeadStartRidesFromTheHerosLaneAndIsSavedAtOnce) {
    Modules::totalHeadStart = 3;
    // The refusal must come before the boost is taken: no ride starts and the count stays at 3.
    Modules::allowUseHoverbike = false;  // a roof overhead
    headStart->ClickButton();
    EXPECT_FALSE(Riding());
    EXPECT_EQ(Modules::totalHeadStart, 3);

    Modules::allowUseHoverbike = true;
    headStart->ClickButton();
    ASSERT_TRUE(Riding());
    // The hero stands at x 5, which is lane 1. The ride has to start from there without moving him
    // to the middle.
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_FLOAT_EQ(Position().x, 5);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Number(*headStart), "2");
    EXPECT_NE(Panel(TypeItems::hoverbike), nullptr);
    // A relaunch without any save by the test itself, so the 2 can come just from the press.
    RelaunchInRun();
    EXPECT_EQ(Modules::totalHeadStart, 2) << "as saved";
}

TEST_F(BoostButtonTest, InTheTutorialTheHeadStartWaitsForItsStepAndThenEndsTheTutorial) {
    Modules::totalHeadStart = 2;
    Modules::gameGuide = "YES";
    // One step before the head start's turn, so both buttons have to refuse.
    Modules::stepGuide = 4;
    headStart->ClickButton();
    booster->ClickButton();
    EXPECT_FALSE(Riding());
    EXPECT_EQ(Modules::totalHeadStart, 2);

    Modules::totalScoreBooster = 2;
    Modules::stepGuide = 5;
    booster->ClickButton();
    // Step 5 belongs to the head start, so the booster still refuses although there are two in
    // stock.
    EXPECT_EQ(Modules::totalScoreBooster, 2) << "the booster waits for the tutorial's end";
    headStart->ClickButton();
    EXPECT_TRUE(Riding());
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(engine.Find("Guide/TextGuide")->GetComponent<Text>()->text, AllLanguages::playBeginMove[0]);
    EXPECT_FALSE(engine.Find("Guide/IconItemBuy")->GetComponent<Image>()->enabled());
    // Outlasts the second for which the closing hint stays.
    Frames(65);
    // The extra argument lets the search find the object although it is switched off by then.
    EXPECT_FALSE(engine.Find("Guide", true)->activeSelf()) << "the hint goes a second later";
    Relaunch();
    EXPECT_EQ(Modules::gameGuide, "NO") << "as saved";
}

TEST_F(BoostButtonTest, TheLastBoostClosesItsButtonAndAFurtherPressDoesNothing) {
    struct Case {
        ButtonItemBuy* button;
        // A pointer to the count the button uses up, so one loop can set and check either of them.
        int* total;
    };
    const Case cases[] = {{headStart, &Modules::totalHeadStart}, {booster, &Modules::totalScoreBooster}};
    for (const Case& c : cases) {
        ButtonItemBuy& button = *c.button;
        SCOPED_TRACE(button.codeItem);
        *c.total = 1;
        const int before = Modules::xPointPlayer;
        // Cleared before each press, so that a ride seen afterwards was started by this button.
        Modules::useCable = false;
        button.ClickButton();
        Frames(2);
        EXPECT_EQ(*c.total, 0);
        EXPECT_EQ(Number(button), "0");
        EXPECT_TRUE(Closed(button));
        button.ClickButton();
        // The second press finds nothing left: the count must stay at 0 and not fall to -1, and
        // the booster must not add another point.
        EXPECT_EQ(*c.total, 0);
        if (c.total == &Modules::totalScoreBooster) {
            EXPECT_EQ(Modules::xPointPlayer, before + 1) << "one point for the one booster";
        } else {
            EXPECT_TRUE(Riding());
        }
    }
}

TEST_F(BoostButtonTest, HAndBPressTheirButtonsOnlyDuringPlay) {
    Modules::totalHeadStart = 3;
    Modules::totalScoreBooster = 3;
    // The first press comes during the pause and must be dropped, not kept until play goes on.
    Modules::statusGame = StatusGame::pause;
    Press(Key::h);
    Modules::statusGame = StatusGame::play;
    EXPECT_EQ(Modules::totalHeadStart, 3);
    Press(Key::h);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 3) << "H is the head start's alone";
    Press(Key::b);
    EXPECT_EQ(Modules::totalScoreBooster, 2);
    EXPECT_EQ(Modules::totalHeadStart, 2);
}

TEST_F(BoostButtonTest, AddForeDownPushesOnlyTheOtherKindOfButton) {
    ButtonItemBuy* secondHead = Make("headStart", 240);
    headStart->AddForeDown();
    // Negative is downwards. The push goes to buttons with another code than the caller's, so the
    // second head start keeps still.
    EXPECT_LT(booster->GetComponent<UIBody2D>()->velocity.y, -100);
    EXPECT_FLOAT_EQ(secondHead->GetComponent<UIBody2D>()->velocity.y, 0);
}

TEST_F(BoostButtonTest, TheStackClosesUpWhenAButtonShrinksAwayAndANewOneFallsOntoIt) {
    // Gives the buttons time to settle, so that the starting positions are known to be resting
    // ones.
    Frames(30);
    EXPECT_FLOAT_EQ(headStart->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(booster->transform().localPosition().y, 120) << "it rests on the head start";
    ButtonItemBuy* dropped = Make("scoreBooster", 500);
    Frames(60);
    // Buttons rest 120 apart, so the third one, dropped from 500, comes to a stop at 240.
    EXPECT_FLOAT_EQ(dropped->transform().localPosition().y, 240);

    Modules::statusGame = StatusGame::play;
    Modules::totalHeadStart = 1;
    headStart->ClickButton();  // the last one: the button shrinks away
    Frames(1);
    ASSERT_TRUE(Closed(*headStart));
    // The push sets the others moving once the closed button no longer holds them up. Both come
    // down by one place, from 120 and 240 to 0 and 120.
    headStart->AddForeDown();
    Frames(60);
    EXPECT_FLOAT_EQ(booster->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(dropped->transform().localPosition().y, 120);
    EXPECT_TRUE(dropped->GetComponent<UIBody2D>()->resting());
}

}  // namespace
}  // namespace tb::testing
