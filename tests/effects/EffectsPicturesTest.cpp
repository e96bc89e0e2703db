// The effects in the game scene as it ships, drawn offscreen over a run: the curved world on and
// off, the balloon ride's fog and fading city, the sparks and confetti of pick-ups, the board's
// wall sparks and the hero's shadow. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include "platform/render/CurvedWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "presentation/ChangeHeightFog.h"
#include "presentation/PlayParticle.h"
#include "presentation/ShadowFixed.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/PlaySparksSkis.h"
#include "tests/dialogs/PicturesFixture.h"
#include "text/MessageSetting.h"

namespace tb::testing {
namespace {

// Plays a real run, triggers one effect in it, checks the state of the components behind it and
// draws a named picture. Each test first needs a working renderer and the generated models, then
// calls StartPlay, which loads the resources, the effect pools and the game scene in that order
// and leaves the hero running. Draw leaves its result in the shared pixels, which the curved-world
// test compares between two pictures; the other tests rely on component state.
class EffectsPictures : public GameScenePictures {
protected:
    // The run as the loading screen leaves it, with the pick-up effect pools of Loading.json.
    void StartPlay() {
        LoadShippedResources(engine);
        ASSERT_FALSE(HasFatalFailure());
        std::optional<Json> loading = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/Loading.json");
        ASSERT_TRUE(loading);
        Json objects = Json::array();
        for (const Json& object : (*loading)["objects"]) {
            if (object.value("name", "") == "PoolOthers") objects.push_back(object);
        }
        // Without exactly one pool object the later tests would have no effects to play, so the
        // setup stops here.
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_TRUE(engine.LoadSceneFromJson("Pools", Json{{"objects", objects}}));
        engine.Frame(kStep);
        // The loading screen is not run here, so the test publishes the pool itself, before the
        // game scene loads.
        Modules::poolOthers = engine.Find("PoolOthers");
        ASSERT_TRUE(Modules::poolOthers);
        LoadWithDialogs(true);
        ASSERT_FALSE(HasFatalFailure());
        Modules::gameGuide = "NO";
        StartRun();
        ASSERT_FALSE(HasFatalFailure());
        Frames(90);
        ASSERT_NE(Hero(), nullptr);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
    }
    // Dereferences the global that StartPlay sets, so it is usable only after StartPlay has
    // succeeded.
    HighItemsController* Pools() const { return Modules::poolOthers->GetComponent<HighItemsController>(); }
    // How many pixels of the last picture differ from `other` by more than a little.
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        // Four bytes a pixel, with the fourth left out of the sum. The bounds keep to the shorter
        // picture, so pictures of different sizes do not read past an end.
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
            int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            // The limit is on the three channels together: differences of 10, 10 and 10 make 30
            // and do not count, 11, 10 and 10 do.
            if (d > 30) ++n;
        }
        return n;
    }
};

TEST_F(EffectsPictures, TheCurvedWorldBendsTheRoadAwayAndTheSettingDrawsItFlat) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* bend = engine.Find("CurvedWorld");
    ASSERT_NE(bend, nullptr);
    ASSERT_NE(CurvedWorld::Active(engine), nullptr);
    // The pause holds the picture still, so the two pictures differ by the bend alone.
    Frames(120);
    engine.time.timeScale = 0;
    Draw("run_curved_on");
    // A copy, because the next Draw replaces pixels.
    const std::vector<uint8_t> curved = pixels;

    auto* settings = engine.Find("MainGame/Canvas/MesSetting", true)->GetComponent<MessageSetting>();
    ASSERT_NE(settings, nullptr);
    // Calls the button's method without opening the dialog, which would otherwise cover part of
    // the second picture and count as a difference.
    settings->ButtonCurvedWorld();
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_FALSE(bend->activeSelf());
    EXPECT_EQ(CurvedWorld::Active(engine), nullptr);
    Draw("run_curved_off");
    // At least 2 percent of the picture must change; 1280 by 720 would need more than 18432
    // pixels.
    EXPECT_GT(Differing(curved, pixels), width * height / 50) << "the bend moves the far road";
    settings->ButtonCurvedWorld();
    EXPECT_TRUE(bend->activeSelf());
    engine.time.timeScale = 1;
}

TEST_F(EffectsPictures, TheBalloonClimbsIntoFogAndTheCityFadesThenTheLandingClearsTheAir) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    auto* fog = camera->GetComponent<ChangeHeightFog>();
    RenderSettings* air = RenderSettings::Active(engine);
    ASSERT_TRUE(fog && air && fog->matBGFakeCity);
    EXPECT_FALSE(fog->enabled()) << "only for the ride";
    Draw("run_clear_air");

    // Placed at the hero's own position, so the test need not wait for a balloon to come along the
    // track.
    GameObject* balloon = engine.Instantiate(*engine.Template("track/Balloon"),
                                             Hero()->transform().position(), Quat::Identity());
    ASSERT_NE(balloon, nullptr);
    balloon->GetComponent<ItemInformation>()->CallStart();
    ASSERT_GE(FramesUntil([&] { return Modules::statusGame == StatusGame::flyScene; }, 10), 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->transform().position().y > 25; }, 900), 0);
    Frames(2);
    EXPECT_TRUE(fog->enabled()) << "from the lift-off";
    const float y = Hero()->transform().position().y;
    // The fog end shrinks with height as 130 * (1 - y / 50). At 25 that is 65, and the bound,
    // taken one unit lower and loosened by 1, is 68.6.
    EXPECT_LT(air->fogEndDistance, 130 * (1 - 24.0f / 50) + 1);
    // The end never goes under 30, which the formula reaches at a height of about 38.5. The
    // tolerance of 5.2 equals two units of height, room for the hero moving between the fog's
    // update and this reading.
    EXPECT_NEAR(air->fogEndDistance, std::max(130 * (1 - y / 50), 30.0f), 130 * 2.0f / 50);
    EXPECT_LT(fog->matBGFakeCity->color.a, 0.55f);
    Draw("flight_balloon_fog");

    // Both conditions are needed: the state alone could return to play while the hero is still
    // high in the air.
    auto landed = [&] {
        return Modules::statusGame == StatusGame::play && Hero()->transform().position().y < 10;
    };
    ASSERT_GE(FramesUntil(landed, 60 * 40), 0);
    EXPECT_FALSE(fog->enabled());
    EXPECT_FLOAT_EQ(air->fogStartDistance, 70);
    // Exact on purpose: the ride's formula at a height of 1 would give 127.4, so the landing has
    // to restore the clear value itself.
    EXPECT_FLOAT_EQ(air->fogEndDistance, 130);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 1);
}

TEST_F(EffectsPictures, PickUpsBurstIntoSparksAndConfettiAndTheBoardSparksOnAWall) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    HighItemsController* pools = Pools();
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(pools->listParEatCoins.size(), 6u);
    // Where a coin meets the hero, on the camera's side of the body.
    const Vec3 at = Hero()->transform().position() + Vec3{0, 1.2f, -0.5f};

    // Coins in quick series each take the next free effect of the pool.
    pools->PlayEffectEatCoins(at);
    pools->PlayEffectEatCoins(at + Vec3{0, 0, 1.5f});
    // Counts the effects still running and passes over handles whose object is gone.
    auto playing = [](const std::vector<Handle<GameObject>>& pool) {
        int n = 0;
        for (const auto& e : pool) n += e && e->GetComponent<PlayParticle>()->IsPlay() ? 1 : 0;
        return n;
    };
    // Read before another frame runs, so an effect must count as taken from the moment it is
    // played; otherwise the second coin would reuse the first one's.
    EXPECT_EQ(playing(pools->listParEatCoins), 2);
    Frames(8);
    Draw("pickup_coin_sparks");
    Frames(60);
    EXPECT_EQ(playing(pools->listParEatCoins), 0) << "free again once the sparks have died";

    pools->PlayEffectEatItems(at);
    EXPECT_EQ(playing(pools->listParEatItems), 1);
    Frames(10);
    Draw("pickup_item_confetti");

    // The board grinding along a wall on its left.
    Modules::totalSkis = 3;
    // The count of boards is set just before, so that the hero has one to use.
    Hero()->UseSkis();
    Frames(40);
    // Read after the frames above, when the hero holds the board in use.
    GameObject* board = Hero()->skisNow.Get();
    ASSERT_NE(board, nullptr);
    auto* sparks = board->GetComponent<PlaySparksSkis>();
    ASSERT_TRUE(sparks && sparks->parLeft && sparks->parRight);
    // True picks the left side, so the right emitter must stay silent below.
    sparks->PlayParticle(true);
    Frames(8);
    EXPECT_TRUE(sparks->parLeft->isPlaying());
    EXPECT_FALSE(sparks->parRight->isPlaying());
    Draw("board_wall_sparks");
}

TEST_F(EffectsPictures, ARocketFlightStreaksSpeedLinesPastTheCamera) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    ParticleSystem* lines = Modules::parSpeedFly.Get();
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isPlaying());
    Hero()->StartVehicle(TypeItems::jetpack, 0);
    ASSERT_GE(FramesUntil([&] { return Hero()->transform().position().y >= 19.9f; }, 300), 0);
    // The lines need some frames of flight before enough particles are alive to count and to draw.
    Frames(20);
    EXPECT_TRUE(lines->isPlaying());
    EXPECT_GT(lines->particleCount(), 5);
    const Vec3 facing = Quat::Euler({0, -120, 0}) * Vec3{0, 0, 1};
    // The dot product of two unit vectors is 1 when they point the same way; this tolerance allows
    // less than one degree between them.
    EXPECT_NEAR(Vec3::Dot(lines->transform().forward(), facing), 1, 1e-4f) << "the reference screen's angle";
    Draw("flight_speed_lines");
}

TEST_F(EffectsPictures, TheHeroCastsAShadowOnTheRoad) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    StartPlay();
    ASSERT_FALSE(HasFatalFailure());
    auto* shadow = Hero()->GetComponent<ShadowFixed>();
    ASSERT_NE(shadow, nullptr);
    GameObject* disc = shadow->shadowShow.Get();
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->activeInHierarchy());
    // The disc hangs under the game's container and not under the hero, so it does not inherit his
    // movement and ShadowFixed has to place it.
    EXPECT_EQ(disc->parent(), Modules::containMainGame.Get());
    // Compares the sideways position alone, with half a unit of room.
    EXPECT_NEAR(disc->transform().position().x, Hero()->transform().position().x, 0.5f);
    Draw("run_shadow");
}

}  // namespace
}  // namespace tb::testing
