/*
 * Feeds hand-made contacts to the hero's collision handler and checks which side it decides on and
 * what that costs: nothing, a step back, the board or the run. The fixture fixes the box and
 * obstacle sizes so that each contact height can be worked out on paper. Most results are set
 * inside the call and read at once; frames are run where a delayed game over or a movement has to
 * finish.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "run/BarrierInformation.h"
#include "state/PanelShowUseItem.h"
#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// A hero whose collision box is a unit cube, held still, and an obstacle whose top is at y = 3.
class HeroCollisionTest : public HeroTest {
protected:
    // The wagon is 3 high around y = 1.5 and 10 long around z = 10, so its top is at 3 and its
    // front at z = 5. The extra component text is placed in the wagon's own list.
    void LoadWithObstacle(
        const std::string& barrier = R"({"type": "BarrierInformation", "typeFalling": "front"})") {
        Load(R"([{"name": "Wagon", "layer": "KZP-Barrier", "position": [0, 1.5, 10], "scale": [3, 3, 10],
                  "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, )" +
             barrier + "]}]");
        wagon = engine.Find("Wagon");
        GameObject& box = *hero->myCollider.Get();
        box.transform().SetLocalScale(Vec3{1, 1, 1});
        box.transform().SetLocalPosition(Vec3{0, 0.5f, 0});
        // The hero keeps its own record of the standing box height and centre; it must agree with
        // the cube set above.
        hero->originScaleY = 1;
        hero->originPointY = 0.5f;
        // A kinematic body is not pulled down by gravity, so the hero stays where a test places
        // it.
        hero->body()->SetKinematic(true);
        gameOvers = 0;
        // Counting the calls, rather than setting a flag, also reveals a run that ends twice.
        HeroController::hooks().handleGameOver = [this] { ++gameOvers; };
    }
    // Puts the centre of the hero's box at (x, y, 0).
    void PlaceBoxCentre(float x, float y) {
        // The box centre sits 0.5 above the hero's origin, so a centre at 2.45 puts the hero at
        // 1.95.
        const Vec3 p{x, y - hero->myCollider->transform().localPosition().y, 0};
        hero->transform().SetPosition(p);
        // The body is moved along with the transform so that both agree before the contact is
        // judged.
        hero->body()->SetPosition(p);
    }
    void Touch(Vec3 point) {
        Collision c;
        c.gameObject = wagon;
        // The normal points up for each touch, so the cases differ by where the point lies and not
        // by its direction.
        c.contacts.push_back(ContactPoint{point, Vec3{0, 1, 0}, 0, nullptr, nullptr});
        hero->OnCollisionEnter(c);
    }

    // A running hoverboard timer in the panel stack; the board ends when it closes with effect.
    PanelShowUseItem* BoardPanel() {
        if (!Modules::containMesItems) Modules::containMesItems = engine.CreateObject("Panels");
        GameObject* panel = engine.CreateObject("Board", Modules::containMesItems.Get());
        auto* timer = panel->AddComponent<PanelShowUseItem>();
        timer->codeItemNow = TypeItems::hoverboard;
        timer->ResetTime({10, 10});
        // Cleared so that Closing starts out false and turns true through the hero's action.
        timer->handleContent = false;
        return timer;
    }
    static bool Closing(const PanelShowUseItem& timer) {
        // Both parts are needed: the timer has run its full time, and its effect is to be applied
        // on closing.
        return timer.handleContent && timer.runTimeCool == timer.totalTime;
    }

    GameObject* wagon = nullptr;
    int gameOvers = 0;
};

TEST_F(HeroCollisionTest, ContactsAreJudgedByWhereTheyTouchTheBox) {
    struct Case {
        const char* what;
        const char* kind;
        float boxCentreY;
        Vec3 point;
        bool ducking;
        float cameFromX;
        TypeCollider side;
    };
    // The box reaches 0.5 to each side of its centre. In the last two rows its bottom is at 2.2
    // and the contact at 2.55, 0.35 higher: ducking counts that as below, standing as the front.
    // In the side rows the point lies on the right face, and the x the hero came from decides
    // between a bump and a front hit.
    const Case cases[] = {
        {"landing on the roof", "normal", 2.45f, {0, 2.0f, 5}, false, 0, TypeCollider::bottom},
        {"low on its front", "normal", 1.85f, {0, 1.4f, 5}, false, 0, TypeCollider::front},
        {"a surface keeps low points as from below",
         "neverFall",
         1.85f,
         {0, 1.4f, 5},
         false,
         0,
         TypeCollider::bottom},
        {"a side bump", "normal", 1.5f, {0.5f, 1.5f, 5}, false, -5, TypeCollider::right},
        {"the side of the lane it came from",
         "normal",
         1.5f,
         {0.5f, 1.5f, 5},
         false,
         0.5f,
         TypeCollider::front},
        {"ducking: low contacts are from below",
         "normal",
         2.7f,
         {0, 2.55f, 5},
         true,
         0,
         TypeCollider::bottom},
        {"standing: the same contact is the front",
         "normal",
         2.7f,
         {0, 2.55f, 5},
         false,
         0,
         TypeCollider::front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is loaded afresh for each row, so a crash in one row cannot affect the next.
        LoadWithObstacle(std::string(R"({"type": "BarrierInformation", "typeBarrier": ")") + c.kind + "\"}");
        PlaceBoxCentre(0, c.boxCentreY);
        hero->isDown = c.ducking;
        hero->oldPointBefore = Vec3{c.cameFromX, 0, 0};
        Touch(c.point);
        EXPECT_EQ(hero->typeCollider, c.side);
    }
}

TEST_F(HeroCollisionTest, APointFarBelowAnObstaclesTopIsAFrontCrash) {
    struct Case {
        float boxCentreY;
        float pointY;
        TypeCollider side;
        StatusGame after;
    };
    // Both points lie 0.05 above the bottom of the box, so that alone cannot separate them. The
    // first is 1.0 below the wagon's top and counts as a landing; the second is 1.6 below it and
    // is a crash.
    for (const Case c : {Case{2.45f, 2.0f, TypeCollider::bottom, StatusGame::play},
                         Case{1.85f, 1.4f, TypeCollider::front, StatusGame::over}}) {
        SCOPED_TRACE(c.pointY);
        LoadWithObstacle();
        PlaceBoxCentre(0, c.boxCentreY);
        Touch(Vec3{0, c.pointY, 5});
        EXPECT_EQ(hero->typeCollider, c.side);
        EXPECT_EQ(Modules::statusGame, c.after);
    }
}

TEST_F(HeroCollisionTest, AFallOntoTheUpperEdgeOfAFrontLandsOnTheRoofNotInsideIt) {
    // The hero falls in front of the wagon (its front at z 5, top at 3) and the front meets the
    // lowest part of its box: a landing, but the feet are inside the wagon until it stands on top.
    struct Case {
        float boxCentreY;
        float pointY;
        bool onRoof;  // else a front crash
    };
    for (const Case c : {Case{2.45f, 2.0f, true}, Case{2.9f, 2.45f, true}, Case{1.85f, 1.4f, false}}) {
        SCOPED_TRACE(c.pointY);
        LoadWithObstacle();
        hero->checkFalling = true;
        PlaceBoxCentre(0, c.boxCentreY);
        Touch(Vec3{0, c.pointY, 5});
        // The bounds are read with no frame in between, so the lift onto the roof must happen
        // during the contact itself. In the first case the feet rise from 1.95 to 3, in the second
        // from 2.4 to 3.
        const Bounds box = hero->myCollider->GetComponent<Collider>()->bounds();
        if (c.onRoof) {
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_NEAR(box.min().y, 3, 0.01f) << "the feet stay inside the wagon";
            EXPECT_FALSE(hero->checkFalling);
            EXPECT_EQ(Position().x, 0);
        } else {
            EXPECT_EQ(Modules::statusGame, StatusGame::over);
        }
    }
}

TEST_F(HeroCollisionTest, TheFourCrashKindsSetTheirStatusClipAndSaveMeDelay) {
    struct Case {
        TypeFalling kind;
        StatusHero status;
        TypeAniRun clip;
        float delay;
    };
    const Case cases[] = {
        {TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1},
        {TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1},
        {TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2},
        {TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        LoadWithObstacle();
        hero->ColliderWithBarrier(c.kind);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(hero->mesAniRunNow, c.clip);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        // Stops three frames short of the delay, then goes three past it: for 1 s that is 57
        // frames without a game over and 63 with one.
        Frames(static_cast<int>(c.delay * 60) - 3);
        EXPECT_EQ(gameOvers, 0);
        Frames(6);
        EXPECT_EQ(gameOvers, 1);            // no save-me offer in this scene: the run ends
        hero->ColliderWithBarrier(c.kind);  // a crash after the run is over is ignored
        Frames(int(c.delay * 60) + 6);
        EXPECT_EQ(gameOvers, 1);
    }
}

TEST_F(HeroCollisionTest, ABumpStepsBackStopsTheTrackAndASecondOneSoonAfterIsACatch) {
    LoadWithObstacle();
    // Moved beside the hero's lane, so the right-hand move brings the hero towards its flank.
    wagon->transform().SetPosition(Vec3{5, 1.5f, 0});
    // The fixture holds the body still; this test needs it to move between lanes.
    hero->body()->SetKinematic(false);
    // Each bump takes one from this distance, and reaching zero means a catch: 2 to 1 for the
    // first, 1 to 0 for the second.
    Modules::distanceEnemy = 2;
    hero->MoveRight(true);
    // Four frames leave the hero partway between the lanes, so it has a lane to be sent back to.
    Frames(4);
    const Vec3 here = Position();
    // Half a unit to the right is the side face of the box.
    Touch(Vec3{here.x + 0.5f, here.y + 1, 0});
    EXPECT_EQ(hero->typeCollider, TypeCollider::right);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);  // the track stops
    EXPECT_TRUE(hero->mesStartBack);
    FramesUntil([&] { return hero->doneBackHero; });
    EXPECT_EQ(Position().x, 0.0f);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);  // and runs again once the hero is back

    hero->MoveRight(true);
    Frames(4);
    Touch(Vec3{Position().x + 0.5f, Position().y + 1, 0});
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_EQ(hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
    // A catch waits 3 s before the game over, with six frames to spare.
    Frames(3 * 60 + 6);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(HeroCollisionTest, OnTheBoardACatchCostsTheBoardInstead) {
    LoadWithObstacle();
    Modules::useSkis = true;
    // One more slowdown would be a catch, so this call has to spend the board; the distance then
    // goes back up to 2.
    Modules::distanceEnemy = 1;
    PanelShowUseItem* board = BoardPanel();
    hero->ColliderObjectSlowSpeed();
    EXPECT_TRUE(Closing(*board)) << "the board's timer closes with its effect";
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // A new panel is needed because the first is already closing and would satisfy the next check
    // by itself.
    board = BoardPanel();
    PlaceBoxCentre(0, 1.85f);
    Touch(Vec3{0, 1.4f, 5});  // a front hit on the board: the board goes, the run goes on
    EXPECT_TRUE(Closing(*board));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(HeroCollisionTest, TouchingPlainSceneryFromTheFrontCostsNothing) {
    LoadWithObstacle();
    // Removed immediately rather than at the end of a frame, because the touch follows with no
    // frame in between.
    engine.DestroyImmediate(wagon->GetComponent<BarrierInformation>());
    // Riding the board makes a wrongly charged hit visible: it would close the panel.
    Modules::useSkis = true;
    const PanelShowUseItem* board = BoardPanel();
    PlaceBoxCentre(0, 1.5f);
    Touch(Vec3{0, 1.3f, 5});
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_FALSE(Closing(*board));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(HeroCollisionTest, AStoppedRunIdlesAndCancelsTheHerosTimers) {
    LoadWithObstacle();
    // Confirms that a timer is pending beforehand; without it the final check could pass with
    // nothing to cancel.
    ASSERT_TRUE(hero->IsInvoking("CheckCeintBlock"));
    hero->SetStopGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_EQ(hero->ClipPlaying(), "hero/idleMenu");
    // Called without a name, this asks about every pending call of the hero and not one particular
    // timer.
    EXPECT_FALSE(hero->IsInvoking());
}

}  // namespace
}  // namespace tb::testing
