// What the hero does with an item: the multiplier and its label, the inventory caps and their
// saving, the hoverboard, and the power-ups' timer panels.

#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "tests/items/ItemsFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

// Starts each test from a freshly loaded run scene, gives the hero items by kind, either directly
// or through their timer panels, and reads the results from the globals in Modules and the panels
// under the Items object. Game time moves only when a test asks for it: Frames for display timing,
// Steps for the panels, which count physics steps. The Modules globals are shared by all of this,
// so a test sets the ones it depends on before it acts, and loops put them back between cases.
// Saving is checked by spoiling or moving past a value in memory and then relaunching.
class PowerUpTest : public ItemsTest {
protected:
    void SetUp() override { LoadItems(); }
    // With useBuy true a booster raises the running multiplier by one; with false it goes into the
    // inventory as a pick-up.
    void Take(TypeItems kind, bool useBuy = false) { hero->RunFunctionItem(kind, 0, useBuy); }
    std::string XPointText() const { return Modules::textXPointPlay->text; }
};

// An action on the multiplier: a pick-up of the x-point, a booster spent in the run, or the end
// of the multiplier (its panel or the bonus road).
enum class Act { xpoint, booster, end };

// An x-point adds the multiplier's current value to it, and the end takes back exactly that amount
// instead of halving. From 1, x-point gives 2, a booster 3, and the end 3 - 1 = 2, so the booster
// survives; halving 3 would lose it. With the booster first, 2 doubles to 4 and the end takes back
// 2.
TEST_F(PowerUpTest, TheMultiplierDoublesAddsAndTakesBackWhatItAdded) {
    struct Case {
        const char* name;
        std::vector<Act> acts;
        // Entry i is the multiplier expected after act i. The loop indexes this list by the
        // position in acts without a bounds check, so the two must be equally long.
        std::vector<int> after;
    };
    const Case cases[] = {
        {"x-point, booster, x-point ends", {Act::xpoint, Act::booster, Act::end}, {2, 3, 2}},
        {"booster first", {Act::booster, Act::xpoint, Act::end}, {2, 4, 2}},
        {"two x-points", {Act::xpoint, Act::xpoint, Act::end}, {2, 2, 1}},
        {"a double end subtracts once", {Act::xpoint, Act::end, Act::end}, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one scene, and the first ends at 2, so the multiplier's state is put
        // back by hand before each.
        Modules::xPointPlayer = 1;
        Modules::numberXpoint = 1;
        Modules::useXPoint = false;
        for (size_t i = 0; i < c.acts.size(); ++i) {
            switch (c.acts[i]) {
                case Act::xpoint:
                    Take(TypeItems::xpoint);
                    break;
                case Act::booster:
                    Take(TypeItems::scoreBooster, true);
                    break;
                case Act::end:
                    hero->RemoveXPointItem();
                    break;
            }
            EXPECT_EQ(Modules::xPointPlayer, c.after[i]) << "after step " << i;
        }
        // The multiplier was ended by a direct call, so panels may still be open here. Panels()
        // returns its own vector, so destroying the children does not disturb the loop.
        for (PanelShowUseItem* p : Panels()) engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(PowerUpTest, TheMultiplierLabelChangesOnlyAfterThePlusNumberHasShown) {
    Take(TypeItems::xpoint);
    ASSERT_EQ(Modules::containEffectAddPoint->childCount(), 1);
    EXPECT_EQ(Modules::GetChildObject(Modules::containEffectAddPoint.Get(), "TextXPoint")
                  ->GetComponent<Text>()
                  ->text,
              "+1");
    // Sixteen frames are just short of the change and three more, about 0.32 s in all, are just
    // past it, so the two checks bracket the moment the label switches.
    Frames(16);  // 0.27 s
    EXPECT_EQ(XPointText(), "x1");
    Frames(3);
    EXPECT_EQ(XPointText(), "x2");
    Frames(2);
    EXPECT_EQ(Modules::containEffectAddPoint->childCount(), 0);
    // A second pick-up while it runs only restarts the timer: no new effect, no new label.
    Take(TypeItems::xpoint);
    // Read with no frame in between, so a zero means that no effect was created, not that one has
    // already gone.
    EXPECT_EQ(Modules::containEffectAddPoint->childCount(), 0);
}

TEST_F(PowerUpTest, InventoryPickUpsStopAtTheirCapsAndAreSavedAtOnce) {
    struct Case {
        TypeItems kind;
        // Points at the global itself, so one loop can set, spoil and read back any of the totals.
        int* total;
        int start;
        int after;
    };
    // Each capped kind has a row one below its cap, which rises to it, and a row at the cap, which
    // stays. The key row only shows a plain gain of one.
    const Case cases[] = {
        {TypeItems::hoverboard, &Modules::totalSkis, 9998, 9999},
        {TypeItems::hoverboard, &Modules::totalSkis, 9999, 9999},
        {TypeItems::headStart, &Modules::totalHeadStart, 9, 10},
        {TypeItems::headStart, &Modules::totalHeadStart, 10, 10},
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 6, 7},
        {TypeItems::scoreBooster, &Modules::totalScoreBooster, 7, 7},
        {TypeItems::key, &Modules::totalKey, 500, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumNames<TypeItems>::names[static_cast<size_t>(c.kind)]) + " from " +
                     std::to_string(c.start));
        *c.total = c.start;
        Take(c.kind);
        EXPECT_EQ(*c.total, c.after);
        *c.total = -1;
        // The total in memory was just spoiled with -1, so the expected number can come only from
        // the saved data. The scene references are put back as well, since the next case picks up
        // another item.
        RelaunchInRun();
        EXPECT_EQ(*c.total, c.after) << "as saved";
    }
    // Spent in the run, a booster has no cap and leaves the inventory alone.
    Modules::totalScoreBooster = 7;
    // A multiplier of 9 going to 10 shows the booster at work, while the inventory stays at its
    // cap of 7.
    Modules::xPointPlayer = 9;
    Take(TypeItems::scoreBooster, true);
    EXPECT_EQ(Modules::xPointPlayer, 10);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
}

TEST_F(PowerUpTest, UseSkisNeedsABoardAndTakesOne) {
    for (const int boards : {0, 1, 3}) {
        SCOPED_TRACE(boards);
        // UseSkis refuses while a board is on, so the flag left by the previous pass has to be
        // cleared.
        Modules::useSkis = false;
        for (PanelShowUseItem* p : Panels()) engine.DestroyImmediate(p->gameObject());
        Modules::totalSkis = boards;
        // Starting from the magnet's run kind shows that a board combines with it into
        // runSkisMagnet, and that a refused board leaves it as it was.
        hero->typeAniRun = TypeAniRun::runMagnet;
        hero->UseSkis();
        const bool used = boards >= 1;
        EXPECT_EQ(Modules::useSkis, used);
        EXPECT_EQ(Modules::totalSkis, used ? boards - 1 : 0);
        EXPECT_EQ(Panel(TypeItems::hoverboard) != nullptr, used);
        EXPECT_EQ(hero->typeAniRun, used ? TypeAniRun::runSkisMagnet : TypeAniRun::runMagnet);
        if (used) {
            RelaunchInRun();
            EXPECT_EQ(Modules::totalSkis, boards - 1) << "as saved";
        }
        // A second board while one is on is refused.
        Modules::useSkis = used;
        // The pass with 3 boards is the telling one: 2 are left, so only the flag can cause the
        // refusal. With 0 or 1 at the start none is left to use anyway.
        hero->UseSkis();
        EXPECT_EQ(Modules::totalSkis, used ? boards - 1 : 0);
    }
}

TEST_F(PowerUpTest, InTheTutorialTheBoardIsUsedOnlyAtItsOwnStepAndTheNext) {
    AllLanguages::EnsureLoaded();
    GameObject* guide = engine.CreateObject("Guide");
    GameObject* hint = engine.CreateObject("TextGuide", guide);
    hint->AddComponent<Text>();
    GameObject* icon = engine.CreateObject("IconItemBuy", guide);
    // The icon starts disabled so that the later check proves UseSkis turned it on.
    icon->AddComponent<Image>()->SetEnabled(false);
    Modules::panelGameGuide = guide;
    Modules::gameGuide = "YES";
    Modules::totalSkis = 5;

    // Five boards are owned, so the refusal here comes from the tutorial step alone.
    Modules::stepGuide = 2;
    hero->UseSkis();
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, 5);

    // With a head start owned the tutorial goes on to the head-start button.
    Modules::stepGuide = 4;
    Modules::totalHeadStart = 1;
    Modules::allowUseHoverbike = false;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(hint->GetComponent<Text>()->text, AllLanguages::playUseHoverbike[0]);
    EXPECT_TRUE(icon->GetComponent<Image>()->enabled());
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::gameGuide, "YES");

    // Without one it ends there, saved.
    Modules::useSkis = false;
    // The first use moved the step on to 5, so it is set back to 4 to take the other branch from
    // the same place.
    Modules::stepGuide = 4;
    Modules::totalHeadStart = 0;
    hero->UseSkis();
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(hint->GetComponent<Text>()->text, AllLanguages::playBeginMove[0]);
    // The closing hint stays for a while before the guide hides; 65 frames are a little over one
    // second.
    Frames(65);
    EXPECT_FALSE(guide->activeSelf());
    Modules::gameGuide = "YES";
    // Plain Relaunch is needed here: RelaunchInRun calls Wire, which sets gameGuide to "NO" itself
    // and would make the check below pass whatever was saved.
    Relaunch();
    EXPECT_EQ(Modules::gameGuide, "NO") << "as saved";
}

TEST_F(PowerUpTest, PowerUpsAttachTheirModelOnceAndEndWithTheirPanel) {
    // Equal ends of the range fix the duration at one second, which is 50 physics steps.
    Modules::timeUseMagnet = {1, 1};
    Take(TypeItems::magnet);
    EXPECT_TRUE(Modules::useMagnet);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    Steps(20);
    PanelShowUseItem* panel = Panel(TypeItems::magnet);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->runTimeCool, 20);
    // A second magnet restarts the timer from nought; the run kind stays.
    Take(TypeItems::magnet);
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_EQ(panel->runTimeCool, 0);
    EXPECT_EQ(panel->totalTime, 50);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    // The timer was restarted, so it takes the full 50 steps again. The bar is then empty, but the
    // effect lasts until the panel has finished closing.
    Steps(50);
    EXPECT_FLOAT_EQ(panel->imgProgressBar->fillAmount, 0);
    EXPECT_TRUE(Modules::useMagnet) << "still closing";
    Steps(16);  // the 0.3 s close
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(PowerUpTest, ADurationIsAWholeNumberOfSecondsInPhysicsSteps) {
    Modules::SetPanelShowItem(TypeItems::sneaker, Sprite{});
    PanelShowUseItem* panel = Panel(TypeItems::sneaker);
    ASSERT_NE(panel, nullptr);
    // Halves go to the even number; the steps are counted from the float quotient.
    const std::pair<float, int> cases[] = {{7.5f, 400}, {6.5f, 300}, {1, 50}, {10.4f, 500}, {3, 150}};
    for (const auto& [seconds, steps] : cases) {
        // Equal ends leave just the rounding to test: 7.5 rounds to 8 and gives 400 steps, 6.5
        // rounds to 6 and gives 300, and 10.4 drops to 10 and gives 500.
        panel->ResetTime({seconds, seconds});
        EXPECT_EQ(panel->totalTime, steps) << seconds;
        EXPECT_EQ(panel->runTimeCool, 0);
    }
    // With a real range the result can vary, so many draws are checked for whole seconds
    // (multiples of 50) within 5 to 10 seconds, both ends allowed.
    for (int i = 0; i < 200; ++i) {
        panel->ResetTime({5, 10});
        ASSERT_EQ(panel->totalTime % 50, 0);
        ASSERT_GE(panel->totalTime, 250);
        ASSERT_LE(panel->totalTime, 500);
    }
}

TEST_F(PowerUpTest, PanelsTakeTheFirstFreeSlotAndTheirColumnClosesUpBehindOne) {
    const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                               TypeItems::hoverboard, TypeItems::jetpack};
    // Thirty seconds keep these four panels open far beyond the 66 steps in which the multiplier's
    // one-second panel runs out and closes.
    Modules::timeUsePower = Modules::timeUseMagnet = Modules::timeUseSkis = Modules::timeUseRocket = {30, 30};
    Modules::timeUseXPoint = {1, 1};
    Modules::totalHeadStart = Modules::totalScoreBooster = 0;  // no boost buttons in the left column
    for (TypeItems kind : kinds) Modules::SetPanelShowItem(kind, Sprite{});
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Panel(kinds[i])->numberSlot, static_cast<int>(i));
    // Heights are noted before anything closes. Even slots form one column and odd slots the
    // other, so slot 4 sits one row beyond slot 2.
    const float rowTwo = Panel(TypeItems::jetpack)->transform().localPosition().y;
    const float rowOne = Panel(TypeItems::xpoint)->transform().localPosition().y;
    const float oddRow = Panel(TypeItems::hoverboard)->transform().localPosition().y;

    Steps(50 + 16);  // the multiplier (slot 2) runs out and closes
    ASSERT_EQ(Panel(TypeItems::xpoint), nullptr);
    EXPECT_EQ(Panel(TypeItems::jetpack)->numberSlot, 2);
    EXPECT_FLOAT_EQ(Panel(TypeItems::jetpack)->transform().localPosition().y, rowOne);
    // Without this, the height check above would also pass if both rows had the same position and
    // nothing had moved.
    EXPECT_NE(rowTwo, rowOne);
    EXPECT_EQ(Panel(TypeItems::hoverboard)->numberSlot, 3);
    EXPECT_FLOAT_EQ(Panel(TypeItems::hoverboard)->transform().localPosition().y, oddRow);
    EXPECT_EQ(Panel(TypeItems::sneaker)->numberSlot, 0);
    // The free slot is taken again by the next one.
    Modules::SetPanelShowItem(TypeItems::hoverbike, Sprite{});
    // Slots 0 to 3 are held by sneaker, magnet, jetpack and hoverboard, so the first free one is
    // 4, which the jetpack left.
    EXPECT_EQ(Panel(TypeItems::hoverbike)->numberSlot, 4);
}

TEST_F(PowerUpTest, OnlyTheFlightsPanelsCountWhileAFlightRunsAndALostRunRemovesAllUnended) {
    Modules::SetPanelShowItem(TypeItems::sneaker, Sprite{});
    Modules::SetPanelShowItem(TypeItems::jetpack, Sprite{});
    Modules::SetPanelShowItem(TypeItems::hoverbike, Sprite{});
    // Set by hand so that the last check can tell whether removing the sneaker's panel also ended
    // its effect.
    Modules::usePower = true;
    Steps(5);
    // All three panels stand at 5 now. During the jump the sneaker's stays there, while the two
    // flight panels go on to 15.
    Modules::useJumper = true;  // a trampoline jump
    Steps(10);
    EXPECT_EQ(Panel(TypeItems::sneaker)->runTimeCool, 5);
    EXPECT_EQ(Panel(TypeItems::jetpack)->runTimeCool, 15);
    EXPECT_EQ(Panel(TypeItems::hoverbike)->runTimeCool, 15);
    Modules::useJumper = false;
    Modules::statusGame = StatusGame::bonusEffect;
    Steps(3);
    EXPECT_EQ(Panel(TypeItems::sneaker)->runTimeCool, 5);
    EXPECT_EQ(Panel(TypeItems::jetpack)->runTimeCool, 18);

    Modules::statusGame = StatusGame::over;
    // One step is enough because a lost run skips the closing animation that a panel running out
    // goes through.
    Steps(1);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Modules::usePower) << "a lost run ends nothing; the revival or the reset does";
}

TEST_F(PowerUpTest, RemoveProgressClosesThePanelsOfOneKindWithTheirEffect) {
    Modules::totalSkis = 2;
    hero->UseSkis();
    // The magnet's panel is the control: it must outlive the removal of the hoverboard's.
    Modules::SetPanelShowItem(TypeItems::magnet, Sprite{});
    ASSERT_TRUE(Modules::useSkis);
    hero->RemoveProgress(TypeItems::hoverboard);
    // One step for the panel to react to the request, then 16 steps (0.32 s) to cover its 0.3 s
    // close, at the end of which the effect is off.
    Steps(1 + 16);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Panel(TypeItems::hoverboard), nullptr);
    EXPECT_NE(Panel(TypeItems::magnet), nullptr);
    // The flights call it by name with the kind's number.
    hero->type().Call(*hero, "RemoveProgress", OperationArg{static_cast<int>(TypeItems::magnet)});
    Steps(1 + 16);
    EXPECT_TRUE(Panels().empty());
}

}  // namespace
}  // namespace tb::testing
