// Each track scene drawn from the run camera's place in the game scene, offscreen, with a hero for
// scale. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "run/CreatePoolTerrains.h"
#include "run/TerrainController.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "tests/render/OffscreenWindow.h"

namespace tb::testing {
namespace {

class TrackPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenOffscreenWindow(window); }
    static void TearDownTestSuite() { window.reset(); }

    TrackPictures() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        ModulesFields::RestoreDefaults();
        engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        if (window) renderer = engine.AddSystem(std::make_unique<RenderSystem>(engine));
    }
    ~TrackPictures() override {
        ModulesFields::RestoreDefaults();
        Log::SetQuiet(false);
    }

    // The pool as the loading scene builds it, then the game scene, whose track starts at the
    // first scene.
    void Load() {
        ASSERT_TRUE(engine.LoadSceneFromJson(
            "Loading", Json::parse(R"({"objects": [{"name": "PoolTerrains", "survives": true,
            "components": [{"type": "CreatePoolTerrains", "fileScenes": "track/Scenes.json"}]}]})")));
        Modules::poolTerrains = engine.Find("PoolTerrains");
        CreatePoolTerrains* pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
        pool->CallStart();
        while (pool->GetPercent() < 1) engine.Frame(0.02f);
        ASSERT_TRUE(engine.LoadSceneNow("MainGame"));
        engine.Find("Canvas")->SetActive(false);
        MeshRenderer* hero = engine.CreateObject("Hero")->AddComponent<MeshRenderer>();
        hero->mesh = MeshLibrary::Get(engine, "hero001");
        hero->material = MaterialLibrary::Get(engine, "palette");
        track = engine.FindWithTag("MainCamera")->GetComponent<TerrainController>();
    }

    // The track rebuilt at a scene's code position, as the menu would show it.
    void ShowAt(int scene, int code) {
        Modules::gameGuide = "NO";  // the tutorial would keep to the first four codes
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = code;
        Modules::pointRunTerrain = 10;
        track->ResetTerrain();
        for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);  // the spread re-arming
    }

    std::vector<uint8_t> Draw(const std::string& shot) {
        engine.Frame(1.0f / 60.0f);
        std::vector<uint8_t> pixels = renderer->ReadScreen(width, height);
        if (const char* dir = std::getenv("TB_TEST_SHOTS"); dir && *dir) {
            std::string error;
            PngFile::Write(std::string(dir) + "/" + shot + ".png", width, height, pixels, error);
        }
        return pixels;
    }

    static inline std::unique_ptr<Window> window;
    Engine engine;
    RenderSystem* renderer = nullptr;
    TerrainController* track = nullptr;
    int width = 0, height = 0;
};

TEST_F(TrackPictures, EverySceneDrawsItsOwnTrack) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty())
        GTEST_SKIP() << "the models are not generated (tb_generate_meshes)";
    struct Shot {
        const char* name;
        int scene, code;
    };
    Load();
    std::vector<std::vector<uint8_t>> pictures;
    for (const Shot& s :
         {Shot{"track_city", 0, 3}, Shot{"track_railyard", 1, 0}, Shot{"track_bonus", 2, 2}}) {
        ShowAt(s.scene, s.code);
        pictures.push_back(Draw(s.name));
        // The lower middle of the picture is track, not the camera's clear colour.
        const size_t i =
            (static_cast<size_t>(height / 5) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) *
            4;
        const uint8_t* p = &pictures.back()[i];
        EXPECT_FALSE(p[0] == 0x6f && p[1] == 0xa8 && p[2] == 0xdc) << s.name;
    }
    // Each scene has its own look.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}

}  // namespace
}  // namespace tb::testing
