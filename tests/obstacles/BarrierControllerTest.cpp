// An obstacle's placement when its chunk is laid down (the tutorial, the range rules by status, the
// flights, the chance and the alternative), its driving towards the hero, its hiding behind the
// hero and the horn decision.

#include <string>

#include "platform/core/Random.h"
#include "tests/obstacles/ObstacleFixture.h"

namespace tb::testing {
namespace {

// Builds one object with a single BarrierController. The fields are JSON members without a leading
// comma, which is added here; an empty string leaves the component's defaults.
std::string Obstacle(float z, const std::string& fields) {
    return R"({"name": "Obstacle", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "BarrierController")" + (fields.empty() ? "" : ", " + fields) +
           "}]}";
}

TEST_F(ObstacleTest, PlacementHidesByTutorialStatusRangeAndFlight) {
    // Every row states the whole global state it needs, so no row depends on what the one before
    // it left.
    struct Case {
        const char* what;
        StatusGame status;
        bool tutorial, rocket, cable, bonusRoad;
        float length, z;
        bool shown;
    };
    // rangeTakeOff is 30: the near end (z - length / 2) at 30 or closer hides outside the run.
    const Case cases[] = {
        {"the tutorial hides", StatusGame::play, true, false, false, false, 1, 80, false},
        {"the run shows it close", StatusGame::play, false, false, false, false, 2, 5, true},
        {"the menu hides a near end at 30", StatusGame::menu, false, false, false, false, 2, 31, false},
        {"the menu shows it beyond", StatusGame::menu, false, false, false, false, 2, 31.1f, true},
        {"the start hides it close", StatusGame::start, false, false, false, false, 2, 20, false},
        {"a flight hides it close", StatusGame::flyScene, false, false, false, false, 2, 20, false},
        {"a flight shows it far", StatusGame::flyScene, false, false, false, false, 2, 40, true},
        {"the effect without the bonus road hides", StatusGame::bonusEffect, false, false, false, false, 2,
         20, false},
        {"the effect on the bonus road shows", StatusGame::bonusEffect, false, false, false, true, 2, 20,
         true},
        {"paused", StatusGame::pause, false, false, false, false, 2, 200, false},
        {"over", StatusGame::over, false, false, false, false, 2, 200, false},
        {"stopped", StatusGame::stop, false, false, false, false, 2, 200, false},
        {"length 3 under the jetpack", StatusGame::play, false, true, false, false, 3, 200, false},
        {"length 3.01 under the jetpack", StatusGame::play, false, true, false, false, 3.01f, 200, true},
        {"length 3 on the head-start ride", StatusGame::play, false, false, true, false, 3, 200, false},
        {"length 3 on foot", StatusGame::play, false, false, false, false, 3, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for every row, so the obstacle starts shown and a hidden one can't be
        // carried over. With length 2 the near end is z - 1: at z 31 it is 30 and hides, at 31.1
        // it is 30.1 and shows.
        Load("[" + Obstacle(c.z, R"("lengthBarrier": )" + std::to_string(c.length)) + "]");
        Modules::statusGame = c.status;
        Modules::gameGuide = c.tutorial ? "YES" : "NO";
        Modules::useRocket = c.rocket;
        Modules::useCable = c.cable;
        Modules::useBonus = c.bonusRoad;
        BarrierController* b = Barrier("Obstacle");
        // Cleared first, so a true value afterwards can only come from CallStart.
        b->startNow = false;
        b->CallStart();
        EXPECT_EQ(Shown("Obstacle"), c.shown);
        // The two go together: an obstacle that placement hides must not be marked as started
        // either, or it could drive unseen.
        EXPECT_EQ(b->startNow, c.shown);
    }
}

// The scene sets statusPlay and leaves the lights on, as if left over from an earlier run, so both
// checks fail unless CallStart resets them.
TEST_F(ObstacleTest, AShownObstacleStartsAfreshWithItsLightsOff) {
    Load(R"([{"name": "Bus", "position": [0, 0, 80], "components": [{"type": "BarrierController",
              "listLights": "Bus/Lights", "statusPlay": true}], "children": [{"name": "Lights"}]}])");
    BarrierController* b = Barrier("Bus");
    b->CallStart();
    EXPECT_TRUE(Shown("Bus"));
    EXPECT_FALSE(Shown("Bus/Lights"));
    EXPECT_FALSE(b->statusPlay);
    EXPECT_TRUE(b->startNow);
}

// Covers both kinds of alternative: Standing is an obstacle with its own controller, Coins a plain
// group whose children are switched off one by one and must be switched on as well.
TEST_F(ObstacleTest, AnObstacleThatNeverShowsAlwaysShowsItsAlternative) {
    Load(R"([
        {"name": "Chunk", "children": [
            {"name": "Driving", "position": [0, 0, 80], "components": [{"type": "BarrierController", "percentShow": 0,
              "objectOther": "Chunk/Standing"}]},
            {"name": "Standing", "active": false, "position": [0, 0, 80], "components": [{"type": "BarrierController"}]},
            {"name": "Fence", "position": [5, 0, 80], "components": [{"type": "BarrierController", "percentShow": 0,
              "objectOther": "Chunk/Coins"}]},
            {"name": "Coins", "active": false, "children": [{"name": "C1", "active": false}, {"name": "C2", "active": false}]}
        ]}])");
    // With a chance of 0 the outcome may not depend on the draw, so it is tried on 40 seeds.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        // The pass before left this true; without the reset the check below would prove nothing
        // after the first seed.
        Barrier("Chunk/Standing")->startNow = false;
        Barrier("Chunk/Driving")->CallStart();
        Barrier("Chunk/Fence")->CallStart();
        EXPECT_FALSE(Shown("Chunk/Driving"));
        EXPECT_TRUE(Shown("Chunk/Standing"));
        EXPECT_TRUE(Barrier("Chunk/Standing")->startNow) << "the alternative places itself";
        EXPECT_FALSE(Shown("Chunk/Fence"));
        EXPECT_TRUE(Shown("Chunk/Coins") && Shown("Chunk/Coins/C1") && Shown("Chunk/Coins/C2"));
    }
}

TEST_F(ObstacleTest, TheChanceShowsOneOfThePairEachTime) {
    Load(R"([
        {"name": "Chunk", "children": [
            {"name": "Driving", "position": [0, 0, 80], "components": [{"type": "BarrierController", "percentShow": 50,
              "objectOther": "Chunk/Standing"}]},
            {"name": "Standing", "position": [0, 0, 80], "components": [{"type": "BarrierController"}]}
        ]}])");
    // A fixed seed makes the 200 draws, and so the count, the same on every run.
    Random::Seed(7);
    int driving = 0;
    for (int i = 0; i < 200; ++i) {
        // CallStart expects this starting state: the alternative hidden and the obstacle shown.
        // Without it, the alternative shown in one pass would still be there in the next.
        engine.Find("Chunk/Standing", true)->SetActive(false);  // the chunk hides its alternatives first
        engine.Find("Chunk/Driving", true)->SetActive(true);
        Barrier("Chunk/Driving")->CallStart();
        // Exactly one of the pair is visible: never both in one place, never a gap.
        ASSERT_NE(Shown("Chunk/Driving"), Shown("Chunk/Standing")) << i;
        driving += Shown("Chunk/Driving") ? 1 : 0;
    }
    // At 50 percent about 100 of the 200 are expected, with a standard deviation of about 7, so
    // the limits lie some four deviations away on either side.
    EXPECT_GT(driving, 70);
    EXPECT_LT(driving, 130);
}

TEST_F(ObstacleTest, ItDrivesOnlyInRangeDuringTheRunAndHidesBehindTheHero) {
    Modules::speedGame = 0.5f;
    Modules::rangeRunObj = 100;
    Modules::rangeHireBack = 10;
    struct Case {
        const char* what;
        float z;
        StatusGame status;
        bool started;
        float moved;
        bool shown;
    };
    // Length 12 and farMoreHide 3: it drives once its near end (z - 6) is at 100, and hides once the
    // near end is 12 + 10 + 3 behind the hero.
    const float step = -0.2f * 0.5f;
    // The near end is z - 6. At 106.5 it is 100.5 and the obstacle stands; at 106 it is exactly
    // 100 and it drives. Behind the hero the limit is -25: z -18.5 gives -24.5 and stays shown, z
    // -19.5 gives -25.5 and hides. One step of 0.1 doesn't carry either over the limit.
    const Case cases[] = {
        {"near end beyond range", 106.5f, StatusGame::play, true, 0, true},
        {"near end at range", 106, StatusGame::play, true, step, true},
        {"close", 20, StatusGame::play, true, step, true},
        {"not started", 20, StatusGame::play, false, 0, true},
        {"paused", 20, StatusGame::pause, true, 0, true},
        {"over", 20, StatusGame::over, true, 0, true},
        {"just short of hiding", -18.5f, StatusGame::play, true, step, true},
        {"far enough behind", -19.5f, StatusGame::play, true, step, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A distancePlay of -100 lies far behind every position in the table, so the horn decision
        // stays out of this test.
        Load("[" +
             Obstacle(c.z,
                      R"("lengthBarrier": 12, "speedMove": -0.2, "farMoreHide": 3, "distancePlay": -100)") +
             "]");
        BarrierController* b = Barrier("Obstacle");
        b->startNow = true;
        // Takes back the start mark set above, since an obstacle that wasn't started must stand
        // still even in range during the run.
        if (!c.started) b->ResetBarrier();
        Modules::statusGame = c.status;
        engine.Frame(kStep);
        // Measured against the loaded position, so it holds for the hidden obstacle too: in the
        // last row it still makes its step in the frame that hides it.
        EXPECT_NEAR(engine.Find("Obstacle", true)->transform().position().z - c.z, c.moved, 1e-4f);
        EXPECT_EQ(Shown("Obstacle"), c.shown);
    }
}

TEST_F(ObstacleTest, TheHornIsDecidedOnceWhenItReachesItsDistance) {
    struct Case {
        float heroX, heroY;
        int percentPlay;
        bool horn;
    };
    // The hero has to be less than 5 to the side and less than 7 up or down; exactly 5 or 7 is
    // already outside. The last row is in the lane, but a percentPlay of 0 keeps the horn silent.
    const Case cases[] = {
        {0, 0, 100, true},  {4.9f, 6.9f, 100, true}, {-4.9f, -6.9f, 100, true},
        {5, 0, 100, false}, {0, 7, 100, false},      {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroX) + ", " + std::to_string(c.heroY) + ", " +
                     std::to_string(c.percentPlay));
        // 0.2 a step at speed 1: at z 70.3 it reaches 70 on the second step.
        Load(R"([{"name": "Train", "position": [0, 0, 70.3], "components": [{"type": "BarrierController",
                  "lengthBarrier": 22, "speedMove": -0.2, "listLights": "Train/Lights", "percentPlay": )" +
             std::to_string(c.percentPlay) + R"(}], "children": [{"name": "Lights"}]}])");
        // With the full game speed the train goes from 70.3 to 70.1 and then to 69.9, so the first
        // frame ends before the distance of 70 and the second beyond it.
        Modules::speedGame = 1;
        BarrierController* b = Barrier("Train");
        b->audioHorn = Horn();
        b->CallStart();
        // Moved before the first frame, because the hero's place counts at the moment the train
        // reaches its distance.
        Modules::mainCharacter->transform().SetPosition({c.heroX, c.heroY, 0});
        engine.Frame(kStep);
        EXPECT_FALSE(b->statusPlay) << "not yet at 70";
        EXPECT_FALSE(HornPlaying());
        engine.Frame(kStep);
        // Set in the silent rows too: it marks that the decision was taken, not that the horn
        // sounds.
        EXPECT_TRUE(b->statusPlay);
        EXPECT_EQ(HornPlaying(), c.horn);
        // The lights follow the horn: they come on only when it plays.
        EXPECT_EQ(Shown("Train/Lights"), c.horn);

        // Decided: a hero that moves into its lane later hears nothing.
        Modules::audioSource.front()->Stop();
        Modules::mainCharacter->transform().SetPosition({0, 0, 0});
        // The train drives on from 69.9 to about 65.9, each step past the distance with the hero
        // now in its lane, so a decision taken again would sound the horn.
        for (int i = 0; i < 20; ++i) engine.Frame(kStep);
        EXPECT_FALSE(HornPlaying());
    }
}

}  // namespace
}  // namespace tb::testing
