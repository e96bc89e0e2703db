// The flights drawn offscreen over a run of the game scene: the rocket, the bonus road and the
// balloon, as the player sees them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include "tests/dialogs/PicturesFixture.h"

namespace tb::testing {
namespace {

class FlightPictures : public GameScenePictures {
protected:
    void StartPlay() {
        LoadWithDialogs(true);
        ASSERT_FALSE(HasFatalFailure());
        Modules::gameGuide = "NO";
        StartRun();
        Frames(60);
        ASSERT_NE(Hero(), nullptr);
    }
};

TEST_F(FlightPictures, ARocketFlightTheBonusRoadAndABalloonRide) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";

    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    Hero()->StartVehicle(TypeItems::jetpack, 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->transform().position().y >= 19.9f; }, 300), 0);
    Frames(30);
    Draw("flight_rocket");
    EXPECT_TRUE(Modules::useRocket);

    Hero()->RemoveProgress(TypeItems::jetpack);
    ASSERT_GE(FramesUntil([&] { return !Modules::useRocket && Hero()->doneJumpHero; }, 600), 0);
    Frames(30);
    Hero()->StartBonusRoad(0);
    ASSERT_GE(FramesUntil([&] { return Modules::useBonus && Modules::statusGame == StatusGame::play; }, 900), 0);
    Frames(150);
    Draw("flight_bonus_road");
    EXPECT_TRUE(Modules::useBonus);

    Hero()->SetDownBonusRoad(2);
    ASSERT_GE(FramesUntil([&] { return !Modules::useBonus && Modules::statusGame == StatusGame::play; }, 900), 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->doneJumpHero && !Hero()->checkFalling; }, 600), 0);
    Hero()->StartBalloon(nullptr, 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->mesFlyBalloon && Hero()->transform().position().y > 25; }, 900), 0);
    Draw("flight_balloon");
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
}

}  // namespace
}  // namespace tb::testing
