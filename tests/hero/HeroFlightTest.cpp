/*
 * Drives the hero's flights frame by frame: the trampoline, rocket and hoverbike, the bonus road
 * and the balloon. Each test loads a scene with LoadFlights, starts a sequence by calling the hero
 * directly, then steps frames until a flag flips and checks position, animation and the global
 * Modules state. LoadFlights has to come first, because it points the Modules panels, cover and
 * hero at the objects of the loaded scene. The hoverbike ride lasts as long as its panel exists
 * under Items, so tests end it by closing panels.
 */
#include "platform/animation/Animator.h"
#include "run/CameraController.h"
#include "state/PanelShowUseItem.h"
#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// The hero with what its flights touch: a following camera, the timer-panel stack, the bonus
// road's cover and the reward pop-up.
class HeroFlightTest : public HeroTest {
protected:
    // `more`: further scene objects, each starting with a comma.
    void LoadFlights(const std::string& more = "") {
        // The JSON array stays open after Bonus so that `more` can continue it; the closing
        // bracket is added last. Cover and Bonus start inactive and therefore need the second
        // argument `true` when they are looked up below.
        Load(R"([
            {"name": "Camera", "tag": "MainCamera", "position": [0, 9, -14],
             "components": [{"type": "Camera"}, {"type": "CameraController", "originPoint": [0, 9, -14]}]},
            {"name": "Items"},
            {"name": "Cover", "active": false,
             "components": [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "ui/BGEffectBonus"},
                            {"type": "DeactiveMessageBox"}]},
            {"name": "Bonus", "active": false, "children": [{"name": "Back"}, {"name": "Content", "children": [
                {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})" +
             more + "]");
        // These globals refer to objects of the scene just loaded, so they are set after Load and
        // again on each further LoadFlights in the same test.
        Modules::containMesItems = engine.Find("Items");
        Modules::panelShowEatItemsLeft = engine.Template("panelShowEatItemsLeft");
        Modules::panelShowEatItemsRight = engine.Template("panelShowEatItemsRight");
        Modules::panelBGEffectBonus = engine.Find("Cover", true);
        Modules::panelBonus = engine.Find("Bonus", true);
        Modules::mainCharacter = hero->gameObject();
        camera = engine.Find("Camera")->GetComponent<CameraController>();
    }
    // Counts the panels of one kind that hang under Items right now. A result of 1 after
    // StartVehicle shows that the flight opened its panel, and opened it once.
    int Panels(TypeItems kind) const {
        int n = 0;
        for (const auto* p : Modules::containMesItems->GetComponentsInChildren<PanelShowUseItem>()) {
            n += p->codeItemNow == kind ? 1 : 0;
        }
        return n;
    }
    // Ends the time of all running items at once. The panels are destroyed immediately, so the
    // next frame already finds none.
    void ClosePanels() {
        for (auto* p : Modules::containMesItems->GetComponentsInChildren<PanelShowUseItem>()) {
            engine.DestroyImmediate(p->gameObject());
        }
    }

    CameraController* camera = nullptr;
};

TEST_F(HeroFlightTest, AVehicleTakesTheHeroIntoTheLaneOfItsItem) {
    LoadFlights();
    // The switch to a side lane lies nearer the centre than halfway: -1.4 gives lane 0 and -1.5
    // gives lane -1, although plain rounding to lanes 5 apart would switch only at 2.5.
    const std::pair<float, int> cases[] = {{-5.4f, -1}, {-1.4f, 0}, {-1.5f, -1},
                                           {0.5f, 0},   {1.5f, 1},  {2.5f, 1}};
    for (const auto& [x, lane] : cases) {
        SCOPED_TRACE(x);
        hero->SetLaneFollowItem(x);
        EXPECT_EQ(hero->numberLaneOld, lane);
        EXPECT_EQ(hero->numberLaneNew, lane);
        // No frame runs in between, so the hero must be put on the lane centre by the call itself,
        // and the stored old point must agree with it.
        EXPECT_EQ(Position().x, lane * 5.0f);
        EXPECT_EQ(hero->GetOldPoint().x, lane * 5.0f);
    }
}

TEST_F(HeroFlightTest, ATrampolineSpeedsTheTrackWidensTheBoxAndHoldsTwoSecondsAtTwenty) {
    LoadFlights();
    // Read before the start, because the flight doubles this scale and has to give back the same
    // value at its end.
    const float width = hero->myCollider->transform().localScale().x;
    hero->StartVehicle(TypeItems::trampoline, 0);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, 2 * width);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runJumper);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    ASSERT_GE(FramesUntil([&] { return Position().y >= 20; }), 0);
    const int held = FramesUntil([&] { return !hero->mesStartJump; });
    // Counted from the first frame at height 20 to the frame that drops mesStartJump: the two
    // seconds of the flight plus 0.2, with two frames of slack because both ends are seen only at
    // frame boundaries.
    EXPECT_NEAR(held * kFrame, 2.2f, 2 * kFrame);
    EXPECT_FALSE(Modules::useJumper);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, width);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallJumper);
    // The flag, speed and width are already back when the fall begins. Ten more frames after the
    // fall let the body settle before its height is compared with the ground.
    FramesUntil([&] { return !hero->checkFalling; });
    Frames(10);
    EXPECT_NEAR(Position().y, 0, 0.1f);
}

TEST_F(HeroFlightTest, ARideDuringARocketTakesOverAndHoldsWhileItsPanelLasts) {
    LoadFlights();
    hero->StartVehicle(TypeItems::jetpack, 0);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_EQ(Panels(TypeItems::jetpack), 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2);
    FramesUntil([&] { return Position().y >= 20; });
    ClosePanels();  // the rocket's time is up as the ride arrives
    // The handover is checked without a frame in between: the same call must drop the rocket flag,
    // raise the cable flag, open the new panel and put the hero at x 5.
    hero->StartVehicle(TypeItems::hoverbike, 5);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runCable);
    EXPECT_EQ(Panels(TypeItems::hoverbike), 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2);
    EXPECT_EQ(Position().x, 5.0f);
    Frames(120);  // the ride stays up while its panel exists (at least five seconds)
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_NEAR(Position().y, 20, 0.01f);
    ClosePanels();
    // Losing the panel does not drop the hero at once; the ride lets go about 0.2 seconds later.
    const int release = FramesUntil([&] { return !hero->mesStartJump; });
    EXPECT_NEAR(release * kFrame, 0.2f, 2 * kFrame);
    EXPECT_FALSE(Modules::useCable);
}

TEST_F(HeroFlightTest, TheHeadStartLandsOnAStretchClearedOfObstaclesButKeepsTheMarkedOnes) {
    // At speed 0.78 the revival's radius is 78: a train just ahead of the landing, one beyond.
    auto train = [](const std::string& name, float z, const std::string& info) {
        // The barrier layer and BarrierInformation sit on the child box, while parentBarrier in
        // `info` names the root, which is the object the test later expects to be switched off. At
        // y 1.5 a box 3 high stands on height 0.
        return R"(, {"name": ")" + name + R"(", "position": [0, 1.5, )" + std::to_string(z) + R"(],
                   "components": [{"type": "BarrierController"}],
                   "children": [{"name": "Box", "layer": "KZP-Barrier", "components": [
                       {"type": "BoxCollider", "size": [3, 3, 10]}, {"type": "BarrierInformation", )" +
               info + "}]}]}";
    };
    // Near at 25 and Marked at 40 both lie within 78, so only neverDestroy tells them apart. Far
    // at 95 stays because of its distance: even its near face, at 90, is outside.
    LoadFlights(train("Near", 25, R"("parentBarrier": "Near")") +
                train("Far", 95, R"("parentBarrier": "Far")") +
                train("Marked", 40, R"("parentBarrier": "Marked", "neverDestroy": true)"));
    hero->StartVehicle(TypeItems::hoverbike, 0);
    ASSERT_GE(FramesUntil([&] { return Position().y >= 20; }), 0);
    EXPECT_TRUE(engine.Find("Near")->activeSelf()) << "nothing is cleared while the ride lasts";
    ClosePanels();
    ASSERT_GE(FramesUntil([&] { return !Modules::useCable; }), 0);
    ASSERT_GE(FramesUntil([&] { return !hero->checkFalling; }), 0);
    struct Case {
        const char* name;
        bool cleared;
    };
    for (const Case& c : {Case{"Near", true}, Case{"Far", false}, Case{"Marked", false}}) {
        SCOPED_TRACE(c.name);
        // A cleared train is switched off, not destroyed, so the lookup must include inactive
        // objects.
        EXPECT_EQ(engine.Find(c.name, true)->activeSelf(), !c.cleared);
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(HeroFlightTest, TheBonusRoadCoversTheScreenDropsTheHeroAndLeavesAtTwentyInPlay) {
    LoadFlights();
    hero->StartBonusRoad(0);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_TRUE(Modules::useBonus);
    EXPECT_TRUE(Modules::panelBGEffectBonus->activeSelf());
    // By the time the hero's mesh is hidden, the camera must have stopped following and the hero
    // must already be at jumpBonusHeight.
    FramesUntil([&] { return hero->hideMeshBonus; });
    EXPECT_FALSE(camera->allowFollow);  // the fixed shot over the road
    EXPECT_NEAR(camera->transform().position().y, 19.5f, 1e-3f);
    EXPECT_NEAR(Position().y, hero->jumpBonusHeight, 1e-3f);
    Modules::startBonusRoad = true;  // the track has built the road
    FramesUntil([&] { return Modules::statusGame == StatusGame::play; });
    EXPECT_FALSE(hero->hideMeshBonus);
    FramesUntil([&] { return hero->doneJumpHero && !hero->checkFalling; });

    // The test does not fix which prize is paid, so the stocks are set to make each one visible: 0
    // + 15 keys, 0 + 15 boards, 8 + 2 head starts or 6 + 1 score boosters.
    Modules::totalHeadStart = 8;
    Modules::totalKey = 0;
    Modules::totalSkis = 0;
    Modules::totalScoreBooster = 6;
    hero->PayBonusBox();
    const bool paid = Modules::totalKey == 15 || Modules::totalSkis == 15 || Modules::totalHeadStart == 10 ||
                      Modules::totalScoreBooster == 7;
    EXPECT_TRUE(paid);
    EXPECT_TRUE(hero->overBonusRoad);
    hero->SetDownBonusRoad(1);  // a second way out during the cover changes nothing
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    FramesUntil([&] { return Modules::statusGame == StatusGame::play; });
    EXPECT_FALSE(Modules::useBonus);
    EXPECT_FALSE(hero->overBonusRoad);
    EXPECT_TRUE(Modules::runAffterDownBonus);
    EXPECT_NEAR(Position().x, 0, 1e-4f);
    EXPECT_GT(Position().y, 15);
}

TEST_F(HeroFlightTest, OnTheBonusRoadFallingBelowMinusFiveOrACrashLeavesTheRoadNotTheRun) {
    struct Case {
        float y;
        bool leaves;
    };
    // The bound is strict: a hero at exactly -5 stays on the road, one at -5.01 leaves it.
    for (const Case c : {Case{-5.0f, false}, Case{-5.01f, true}}) {
        SCOPED_TRACE(c.y);
        LoadFlights();
        Modules::useBonus = true;
        // A kinematic body does not fall, so the single frame sees exactly the height of the case.
        hero->body()->SetKinematic(true);
        hero->transform().SetPosition(Vec3{0, c.y, 0});
        hero->body()->SetPosition(Vec3{0, c.y, 0});
        Frames(1);
        EXPECT_EQ(hero->overBonusRoad, c.leaves);
        EXPECT_EQ(Modules::statusGame, c.leaves ? StatusGame::bonusEffect : StatusGame::play);
    }
    // Loads afresh because the last case has already begun to leave the road. The crash plays its
    // dieBack clip, yet the state must become bonusEffect and the hero must not count as fallen.
    LoadFlights();
    Modules::useBonus = true;
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    EXPECT_NE(hero->statusHero, StatusHero::fallA);
}

TEST_F(HeroFlightTest, TheBalloonRisesHoldsComesDownAndIsGoneThreeSecondsAfterLanding) {
    LoadFlights();
    // Set here so that the expected numbers follow from them: 30 is the height checked at the top
    // and 1 the seconds held there.
    hero->balloonHeight = 30;
    hero->speedBalloonFly = 15;
    hero->timeFlying = 1;
    // A copy of the empty Items object serves as the balloon, because the flight removes it in the
    // end and Items itself must remain.
    GameObject* balloon = engine.Instantiate(*engine.Find("Items"));
    hero->StartBalloon(balloon, -5);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
    // mesFlyBalloon spans the rise and the hold, while isFlying marks the arrival at the top. The
    // waits follow that order; the state stays flyScene through the descent until the landing
    // brings back play.
    FramesUntil([&] { return hero->mesFlyBalloon; });
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    FramesUntil([&] { return hero->isFlying; });
    EXPECT_NEAR(Position().y, 30, 1e-3f);
    EXPECT_EQ(Position().x, -5.0f);
    const int top = FramesUntil([&] { return !hero->mesFlyBalloon; });
    EXPECT_NEAR(top * kFrame, 1.0f, 2 * kFrame);
    FramesUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; });
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    FramesUntil([&] { return Modules::statusGame == StatusGame::play; });
    EXPECT_TRUE(hero->CheckAniRunBasic());
    EXPECT_TRUE(hero->myHotAirBalloon);
    Frames(3 * 60);
    EXPECT_FALSE(hero->myHotAirBalloon);
}

}  // namespace
}  // namespace tb::testing
