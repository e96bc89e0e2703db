// The flights drawn offscreen over a run of the game scene: the rocket, the bonus road and the
// balloon, the head-start ride, and the magnet, shoes and board worn on foot, as the player sees
// them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include "platform/ui/Image.h"
#include "run/ItemInformation.h"
#include "state/PanelShowUseItem.h"
#include "tests/dialogs/PicturesFixture.h"

namespace tb::testing {
namespace {

class FlightPictures : public GameScenePictures {
protected:
    void StartPlay() {
        StartShippedRun();
        ASSERT_FALSE(HasFatalFailure());
        Frames(60);
        ASSERT_NE(Hero(), nullptr);
    }
    // The picture on the timer panel of `kind`, or "" when it has none or there is no panel.
    std::string PanelIcon(TypeItems kind) const {
        for (const auto* panel : Modules::containMesItems->GetComponentsInChildren<PanelShowUseItem>()) {
            if (panel->codeItemNow != kind) continue;
            const GameObject* icon = panel->gameObject()->Find("Body/Icon");
            const Image* image = icon ? icon->GetComponent<Image>() : nullptr;
            return image ? image->sprite.texture : "";
        }
        return "";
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
    EXPECT_TRUE(Modules::GetChildObject(Hero()->gameObject(), "Rocket"));
    EXPECT_EQ(PanelIcon(TypeItems::jetpack), "iconJetpack");

    Hero()->RemoveProgress(TypeItems::jetpack);
    ASSERT_GE(FramesUntil([&] { return !Modules::useRocket && Hero()->doneJumpHero; }, 600), 0);
    Frames(30);
    Hero()->StartBonusRoad(0);
    ASSERT_GE(FramesUntil([&] { return Modules::useBonus && Modules::statusGame == StatusGame::play; }, 900),
              0);
    Frames(150);
    Draw("flight_bonus_road");
    EXPECT_TRUE(Modules::useBonus);

    Hero()->SetDownBonusRoad(2);
    ASSERT_GE(FramesUntil([&] { return !Modules::useBonus && Modules::statusGame == StatusGame::play; }, 900),
              0);
    ASSERT_GE(FramesUntil([&] { return Hero()->doneJumpHero && !Hero()->checkFalling; }, 600), 0);
    // The balloon as the track holds it: first seen ahead in the hero's lane, then where the hero runs.
    const Vec3 heroAt = Hero()->transform().position();
    GameObject* balloon =
        engine.Instantiate(*engine.Template("track/Balloon"), Vec3{heroAt.x, 0, 22}, Quat::Identity());
    ASSERT_NE(balloon, nullptr);
    balloon->GetComponent<ItemInformation>()->CallStart();
    Draw("track_balloon");
    balloon->transform().SetPosition(heroAt);
    ASSERT_GE(
        FramesUntil([&] { return Hero()->mesFlyBalloon && Hero()->transform().position().y > 25; }, 900), 0);
    ASSERT_TRUE(Hero()->myHotAirBalloon);
    Draw("flight_balloon");
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    // At the top, over the next scene.
    ASSERT_GE(FramesUntil([&] { return Hero()->isFlying; }, 900), 0);
    Frames(60);
    Draw("flight_balloon_top");
    EXPECT_TRUE(Hero()->mesFlyBalloon);
}

TEST_F(FlightPictures, TheHeadStartRideAndTheMagnetShoesAndBoardOnFoot) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";

    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    Modules::totalSkis = 3;
    Hero()->RunFunctionItem(TypeItems::magnet, 0, false);
    Hero()->RunFunctionItem(TypeItems::sneaker, 0, false);
    Hero()->UseSkis();
    Frames(40);
    Draw("run_magnet_shoes_board");
    for (const char* worn : {"Magnet", "ShoeLeft", "ShoeRight", "Skis"}) {
        EXPECT_TRUE(Modules::GetChildObject(Hero()->gameObject(), worn)) << worn;
    }

    Hero()->StartVehicle(TypeItems::hoverbike, 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->transform().position().y >= 19.9f; }, 300), 0);
    Frames(30);
    Draw("flight_ride");
    EXPECT_TRUE(Modules::GetChildObject(Hero()->gameObject(), "Cable"));
    EXPECT_EQ(PanelIcon(TypeItems::hoverbike), "iconHoverbike");
}

}  // namespace
}  // namespace tb::testing
