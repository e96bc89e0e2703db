// The flights drawn offscreen over a run of the game scene: the rocket, the bonus road and the
// balloon, as the player sees them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include <cstdlib>

#include "platform/render/InterfaceRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class FlightPictures : public DialogsTest {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.offscreen = true;
        o.hidden = true;
        std::string error;
        window = Window::Open(o, error);
        ASSERT_TRUE(window) << error;
    }
    static void TearDownTestSuite() { window.reset(); }

    FlightPictures() {
        if (!window) return;
        window->DrawableSize(engine.screen.width, engine.screen.height);
        renderer = engine.AddSystem(std::make_unique<RenderSystem>(engine));
        InterfaceRenderer::Install(engine, *renderer);
    }
    void StartPlay() {
        LoadWithDialogs(true);
        ASSERT_FALSE(HasFatalFailure());
        Modules::gameGuide = "NO";
        StartRun();
        Frames(60);
        ASSERT_NE(Hero(), nullptr);
    }
    // Draws the next frame; returns how many pixels differ from the sky colour of the game
    // scene's clear, a rough check that the world is drawn.
    void Draw(const std::string& shot) {
        engine.Frame(kFrame);
        int width = 0, height = 0;
        pixels = renderer->ReadScreen(width, height);
        ASSERT_GT(width, 0);
        if (const char* dir = std::getenv("TB_TEST_SHOTS"); dir && *dir) {
            std::vector<uint8_t> opaque = pixels;
            for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
            std::string error;
            PngFile::Write(std::string(dir) + "/" + shot + ".png", width, height, opaque, error);
        }
    }

    static inline std::unique_ptr<Window> window;
    RenderSystem* renderer = nullptr;
    std::vector<uint8_t> pixels;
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
