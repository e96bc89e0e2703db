/*
 * Checks how the hero answers swipes and the limits of the world: lane changes, jumps, ducks,
 * falls, and the casts that look for a roof or ground. The tests call the Move methods directly
 * and step the engine by kFrame, so durations are counted in frames and compared in seconds. A
 * swipe that arrives during another action can wait in addMoreMove, where 1 to 4 mean left, right,
 * up and down and 0 means none. Modules is global state, so the tests that turn usePower on turn
 * it off again.
 */
#include <algorithm>
#include <cmath>

#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// The final x is compared exactly, so the change must end on the lane centre itself and not merely
// close to it. The time has about two frames of tolerance.
TEST_F(HeroTest, SwipeLeftReachesTheLaneCentreExactlyInAQuarterSecond) {
    Load();
    hero->MoveLeft(true);
    const int frames = FramesUntil([&] { return hero->doneMoveLeftRight; });
    EXPECT_EQ(Position().x, -5.0f);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_NEAR(frames * kFrame, 0.25f, 0.034f);
    EXPECT_EQ(Position().z, 0.0f);
}

TEST_F(HeroTest, ASwipeDuringALaneChangeIsBufferedOnlyWhenAsked) {
    Load();
    hero->MoveLeft(true);
    Frames(2);
    hero->MoveRight(false);  // dropped
    EXPECT_EQ(hero->addMoreMove, 0);
    hero->MoveLeft(true);  // buffered: runs when the change ends
    EXPECT_EQ(hero->addMoreMove, 1);
    // numberLaneOld takes the new lane only when the change is over, so this waits for the end of
    // the first swipe.
    FramesUntil([&] { return hero->numberLaneOld == -1; });
    // The buffered left meets the outer lane: it stays in the buffer and does nothing.
    Frames(30);
    EXPECT_EQ(Position().x, -5.0f);

    // From lane -1 the first right leads to lane 0. The waiting up (3) is overwritten by the
    // second right (2), which then runs and ends in lane 1; had the up survived, the hero would
    // have stayed at x 0.
    hero->MoveRight(true);
    Frames(2);
    hero->MoveUp(true);
    hero->MoveRight(true);  // the later of two buffered swipes wins
    EXPECT_EQ(hero->addMoreMove, 2);
    FramesUntil([&] { return hero->numberLaneOld == 1 && hero->doneMoveLeftRight; });
    EXPECT_EQ(Position().x, 5.0f);
}

TEST_F(HeroTest, AnOutwardSwipeOnFootHeadsForTheWallLane) {
    Load();
    hero->MoveLeft(true);
    FramesUntil([&] { return hero->doneMoveLeftRight; });
    hero->MoveLeft(false);
    EXPECT_EQ(hero->numberLaneNew, -2);
    Modules::useRocket = true;  // while riding, the outer lane is the edge
    // Puts the hero back at rest in lane -1 by hand. Otherwise the next swipe would be dropped
    // because a lane change is running, and would show nothing about the rocket.
    hero->numberLaneNew = hero->numberLaneOld;
    hero->mesStartMove = false;
    hero->doneMoveLeftRight = true;
    hero->MoveLeft(false);
    EXPECT_TRUE(hero->doneMoveLeftRight);
}

struct JumpRecord {
    // An absolute height; the tests subtract the ground they read before the jump.
    float peak = 0;
    float hold = 0;     // seconds at the top
    float airtime = 0;  // take-off to landing
};

class HeroJumpTest : public HeroTest {
protected:
    // Makes one jump and steps frames until doneJumpHero is set again, measuring on the way. Call
    // it with the hero at rest, as a swipe in the air would only be buffered.
    JumpRecord Jump() {
        JumpRecord r;
        const float target = hero->maxHeightJump;
        (void)target;
        hero->MoveUp(true);
        // Read after MoveUp so that it is the height in force for this jump, which power shoes and
        // a low roof change.
        const float top = hero->maxHeightJump;
        int frames = 0;
        // The test for frame 0 forces at least one step. The limit inside the loop ends a jump
        // that never lands, so that a failing test cannot hang.
        while (!hero->doneJumpHero || frames == 0) {
            engine.Frame(kFrame);
            ++frames;
            r.peak = std::max(r.peak, Position().y);
            // Adds whole frames, and only while the jump is still active at its top, which is why
            // the hold is compared with a tolerance of one and a half frames.
            if (hero->mesStartJump && Position().y >= top) r.hold += kFrame;
            if (frames > 600) break;
        }
        r.airtime = frames * kFrame;
        return r;
    }
};

TEST_F(HeroJumpTest, AnOrdinaryJumpRisesFiveHoldsAFifthOfASecondAndLandsWithinASecond) {
    Load();
    const float ground = Position().y;
    const JumpRecord r = Jump();
    EXPECT_NEAR(r.peak - ground, 5.0f, 0.01f);
    EXPECT_NEAR(r.hold, 0.2f, 1.5f * kFrame);
    EXPECT_GE(r.airtime, 0.75f);
    EXPECT_LE(r.airtime, 1.0f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_FALSE(hero->checkFalling);
}

TEST_F(HeroJumpTest, ALandingStopsOnTheSurfaceInsteadOfSinkingIntoIt) {
    struct Case {
        const char* what;
        bool power;
        bool duck;
    };
    for (const Case c : {Case{"ordinary jump", false, false}, Case{"power jump", true, false},
                         Case{"duck from the air", false, true}}) {
        SCOPED_TRACE(c.what);
        Load();
        Modules::usePower = c.power;
        const float ground = Position().y;
        hero->MoveUp(true);
        if (c.duck) {
            Frames(20);
            hero->MoveDown(true);
        }
        // A landing needs all three: the jump done, no fall running and no hold left over.
        ASSERT_GE(
            FramesUntil([&] { return hero->doneJumpHero && !hero->checkFalling && !hero->mesStartJump; }), 0);
        float lowest = Position().y;
        // Sinking could show after the flags report a landing, so forty more frames are watched.
        // Keeping the lowest height also catches a dip that is corrected before the last frame.
        for (int i = 0; i < 40; ++i) {
            engine.Frame(kFrame);
            lowest = std::min(lowest, Position().y);
        }
        EXPECT_GE(lowest, ground - 0.03f);
        EXPECT_NEAR(Position().y, ground, 0.03f);
        Modules::usePower = false;
    }
}

TEST_F(HeroJumpTest, PowerShoesRiseSevenAndHoldHalfASecondUnlessARoofIsLow) {
    // A roof's position is the centre of a box 1 thick, so its underside is half a unit lower:
    // 11.5 gives 11 and 10.5 gives 10. The limit of 10.6 lies between them.
    struct Case {
        const char* roof;
        float rise;
        float hold;
    };
    const Case cases[] = {
        {"[]", 7, 0.5f},
        // Roof underside 11 above the feet: higher than 7 + 3.6, the shoes work.
        {R"([{"name": "Roof", "layer": "Roof", "position": [0, 11.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 50]}]}])",
         7, 0.5f},
        // Underside 10: not higher than 7 + 3.6, an ordinary jump (the shoes' hold remains).
        {R"([{"name": "Roof", "layer": "Roof", "position": [0, 10.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 50]}]}])",
         5, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roof);
        Load(c.roof);
        Modules::usePower = true;
        const float ground = Position().y;
        const JumpRecord r = Jump();
        EXPECT_NEAR(r.peak - ground, c.rise, 0.01f);
        EXPECT_NEAR(r.hold, c.hold, 1.5f * kFrame);
        Modules::usePower = false;
    }
}

TEST_F(HeroJumpTest, AJumpSwipeInTheAirIsBufferedUntilTheLanding) {
    Load();
    hero->MoveUp(true);
    Frames(10);
    hero->MoveUp(true);
    EXPECT_EQ(hero->addMoreMove, 3);
    // The fall has to begin first: checkFalling is still false during the rise, so the second wait
    // alone would end at once.
    FramesUntil([&] { return hero->checkFalling; });
    FramesUntil([&] { return !hero->checkFalling; });
    // Landed, and the buffered jump took off at once.
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_EQ(hero->addMoreMove, 0);
}

TEST_F(HeroTest, ADuckHalvesTheBoxAndEndsWithTheDuckClip) {
    Load();
    // Halving both the height and the centre's height lowers the top but keeps the underside in
    // place: a box 2 high centred at 1 becomes 1 high centred at 0.5, and both start at 0.
    const Vec3 scale = Box().transform().localScale();
    const Vec3 place = Box().transform().localPosition();
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FLOAT_EQ(Box().transform().localScale().y, scale.y * 0.5f);
    EXPECT_FLOAT_EQ(Box().transform().localPosition().y, place.y * 0.5f);
    EXPECT_FLOAT_EQ(Box().transform().localScale().x, scale.x);
    hero->MoveDown(true);  // already ducking: buffered, and performed as the duck ends
    EXPECT_EQ(hero->addMoreMove, 4);
    const AnimationState& clip = *hero->aniHero->State("hero/downNormal");
    float last = clip.time;
    // isDown stays true while the buffered duck follows the first, so it cannot show where the
    // first one ends. The clip's time jumping back to a smaller value does.
    const int first = FramesUntil([&] {
        const bool restarted = clip.time < last;
        last = clip.time;
        return restarted;
    });
    EXPECT_NEAR(first * kFrame, 0.7f, 0.05f);
    EXPECT_TRUE(hero->isDown);
    EXPECT_EQ(hero->addMoreMove, 0);
    const int second = FramesUntil([&] { return !hero->isDown; });
    EXPECT_NEAR(second * kFrame, 0.7f, 0.05f);
    EXPECT_FLOAT_EQ(Box().transform().localScale().y, scale.y);
    EXPECT_FLOAT_EQ(Box().transform().localPosition().y, place.y);
}

TEST_F(HeroJumpTest, ADuckInMidAirEndsTheJumpWithAFastDrop) {
    Load();
    hero->MoveUp(true);
    Frames(15);
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartJump);
    // The drop speed grows with the game speed and the hero's own factor. It is read before any
    // frame runs, so gravity has added nothing yet.
    const float push = 20 * Modules::speedGame * hero->numSpeedAct;
    EXPECT_NEAR(hero->body()->velocity().y, -push, 0.01f);
}

TEST_F(HeroTest, ALaneChangeOverADeepGapStartsAFallAndAShallowStepDoesNot) {
    struct Case {
        float platformTop;
        bool falls;
    };
    // Both platforms lie below the ground at 0; a drop of 6 starts a fall and a step of 3 does
    // not.
    for (const Case c : {Case{-6.0f, true}, Case{-3.0f, false}}) {
        SCOPED_TRACE(c.platformTop);
        // The ground only under the centre lane; a lower platform under the left lane.
        const std::string extra = R"([{"name": "Low", "layer": "KZP-Terrain", "position": [-6, )" +
                                  std::to_string(c.platformTop - 0.5f) +
                                  R"(, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 200]}]}])";
        Load(extra);
        // Shrinks the ground to 4 of its 30 units, x from -2 to 2. The left lane at -5 is then
        // over the low platform, which reaches from -8 to -4.
        engine.Find("Ground")->transform().SetLocalScale(Vec3{4.0f / 30.0f, 1, 1});
        Frames(5);
        hero->MoveLeft(true);
        FramesUntil([&] { return hero->doneMoveLeftRight; });
        EXPECT_EQ(hero->checkFalling, c.falls);
        EXPECT_EQ(hero->statusHero == StatusHero::fall, c.falls);
    }
}

TEST_F(HeroTest, LeavingTheWorldEndsTheRunAtTheAbsoluteBounds) {
    struct Case {
        Vec3 at;
        bool ends;
    };
    // The bounds are strict on both sides and below: 10 and -50 still count as inside, while
    // 10.01, -10.01 and -50.5 end the run.
    const Case cases[] = {{{10.0f, 0.02f, 0}, false},
                          {{10.01f, 0.02f, 0}, true},
                          {{-10.01f, 0.02f, 0}, true},
                          {{0, -50.0f, 0}, false},
                          {{0, -50.5f, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.y);
        Load();
        // A counter instead of a flag, so that a second report of the same end within the frame
        // would also fail.
        int overs = 0;
        HeroController::hooks().handleGameOver = [&] { ++overs; };
        hero->body()->SetKinematic(true);  // keep the hero exactly where the case puts it
        hero->transform().SetPosition(c.at);
        hero->body()->SetPosition(c.at);
        Frames(1);
        EXPECT_EQ(overs, c.ends ? 1 : 0);
        EXPECT_EQ(Modules::statusGame == StatusGame::over, c.ends);
    }
}

TEST_F(HeroTest, LeavingTheWorldInARaceLeavesTheRoomWhileTheRaceStillCounts) {
    Load();
    bool onlineWhenLeft = false;
    // Records the flag at the moment of the call, because after the frame it is false either way.
    // The room must be left first and the race flag cleared afterwards.
    HeroController::hooks().resetRoom = [&] { onlineWhenLeft = Modules::startViewOnline; };
    Modules::startViewOnline = true;
    hero->body()->SetKinematic(true);
    hero->transform().SetPosition(Vec3{12, 0, 0});
    Frames(1);
    EXPECT_TRUE(onlineWhenLeft);
    EXPECT_FALSE(Modules::startViewOnline);
}

TEST_F(HeroTest, SwipesOutsidePlayAndMenuPreviewsDoNothing) {
    Load();
    // In this state a swipe must be neither performed nor kept, even though it asks to be
    // buffered.
    Modules::statusGame = StatusGame::start;
    hero->MoveLeft(true);
    hero->MoveUp(true);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_EQ(hero->addMoreMove, 0);

    Modules::statusGame = StatusGame::play;
    // A menu preview loses its rigid body, so body() is null from then on, and ReStart must leave
    // its lane as it was.
    hero->SetupShowMenu(1);
    Frames(1);
    EXPECT_EQ(hero->body(), nullptr);
    hero->numberLaneOld = 1;
    hero->ReStart();
    EXPECT_EQ(hero->numberLaneOld, 1);
}

TEST_F(HeroTest, TheRoofCheckLocksTheHeadStartUnderAnythingButDefault) {
    struct Case {
        const char* layer;
        bool allowed;
    };
    for (const Case c : {Case{"Roof", false}, Case{"Default", true}}) {
        SCOPED_TRACE(c.layer);
        Load(std::string(R"([{"name": "Roof", "layer": ")") + c.layer +
             R"(", "position": [0, 8, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 50]}]}])");
        Modules::allowUseHoverbike = true;
        Frames(35);
        EXPECT_EQ(Modules::allowUseHoverbike, c.allowed);
    }
    // The flag starts locked here under open sky, which shows that the check also releases it and
    // does not merely leave it alone.
    Load();
    Modules::allowUseHoverbike = false;
    Frames(35);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(HeroTest, TheGroundUnderTheCentreLineSkipsObstaclesButNotIndestructibleOnes) {
    for (const bool indestructible : {false, true}) {
        SCOPED_TRACE(indestructible);
        Load(std::string(R"([{"name": "Wagon", "layer": "KZP-Barrier", "position": [0, 2, 0],
              "components": [{"type": "BoxCollider", "size": [3, 4, 3]}, {"type": "BarrierInformation", "neverDestroy": )") +
             (indestructible ? "true" : "false") + "}]}]");
        // The casts run on the centre line whatever lane the hero is in.
        hero->body()->SetKinematic(true);
        // The wagon spans x from -1.5 to 1.5, so a cast straight down from the hero at -5 would
        // miss it. Its top is 2 + 4 / 2 = 4; when it is skipped, the ground at 0 is found.
        hero->transform().SetPosition(Vec3{-5, 6, 0});
        hero->body()->SetPosition(Vec3{-5, 6, 0});
        EXPECT_NEAR(hero->GetGroundNear(), indestructible ? 4.0f : 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace tb::testing
