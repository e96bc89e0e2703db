// The piece of bonus road that gives way under the hero.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "run/BonusRoadDown.h"

namespace tb::testing {
namespace {

class DroppingPlatform : public ::testing::Test {
protected:
    DroppingPlatform() : engine(TB_ASSETS_DIR) { Log::SetQuiet(true); }
    ~DroppingPlatform() override { Log::SetQuiet(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }

    // A platform at y 0 and a body on `layer` falling onto it from just above.
    void Load(const char* layer, int percentPlay = 100) {
        Json scene = Json::parse(R"({"objects": [
            {"name": "Platform", "layer": "KZP-Terrain", "components": [
                {"type": "BoxCollider", "size": [5, 1, 10], "center": [0, -0.5, 0]},
                {"type": "BonusRoadDown", "parentTran": "Platform"}]},
            {"name": "Hero", "position": [0, 1.2, 0], "components": [
                {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1.2, 2, 1]}]}]})");
        scene["objects"][1]["layer"] = layer;
        scene["objects"][0]["components"][1]["percentPlay"] = percentPlay;
        ASSERT_TRUE(engine.LoadSceneFromJson("Drop", scene));
        platform = engine.Find("Platform");
        drop = platform->GetComponent<BonusRoadDown>();
    }
    // Frames until the hero has touched down, then the hero leaves, so only the platform moves.
    void Land() {
        for (int i = 0; i < 120 && !drop->statusRun; ++i) Frames(1);
        engine.DestroyImmediate(engine.Find("Hero"));
    }
    float Y() const { return platform->transform().position().y; }

    Engine engine;
    GameObject* platform = nullptr;
    BonusRoadDown* drop = nullptr;
};

TEST_F(DroppingPlatform, DipsComesBackWaitsAndFallsAway) {
    Random::Seed(3);
    Load("KZP-Hero");
    Land();  // the frame of the touch already moves it
    ASSERT_TRUE(drop->startRunStart);
    const float top = 0;
    Frames(11);  // 0.2 s at 16 a second
    EXPECT_NEAR(Y(), top - 3.2f, 1e-3f);
    EXPECT_TRUE(drop->startRunEnd);
    Frames(24);  // 0.4 s back up at 8 a second
    EXPECT_NEAR(Y(), top, 1e-3f);
    EXPECT_TRUE(drop->IsInvoking("StartTrap"));
    int wait = 0;
    while (!drop->GetStatusTrap() && wait < 60) Frames(1), ++wait;
    EXPECT_GE(wait, 6);  // 0.1 to 0.5 s
    EXPECT_LE(wait, 31);
    EXPECT_NEAR(Y(), top, 1e-3f) << "still while it waits";
    Frames(120);  // 2 s at 70 a second
    EXPECT_FALSE(drop->GetStatusTrap());
    EXPECT_NEAR(Y(), top - 140, 0.1f);
    Frames(30);
    EXPECT_NEAR(Y(), top - 140, 0.1f) << "and stays down";

    // Laid down again, it is ready for the next hero.
    platform->SetActive(false);
    platform->SetActive(true);
    EXPECT_FALSE(drop->statusRun || drop->startRunStart || drop->startRunEnd || drop->startRunTrap);
}

TEST_F(DroppingPlatform, OnlyTheHeroSetsItOffAndOnlyByItsChance) {
    const std::pair<const char*, int> cases[] = {{"KZP-Barrier", 100}, {"KZP-Hero", 0}};
    for (const auto& [layer, percent] : cases) {
        Load(layer, percent);
        for (int i = 0; i < 60; ++i) Frames(1);
        EXPECT_FALSE(drop->startRunStart) << layer << " " << percent;
        EXPECT_NEAR(Y(), 0, 1e-4f);
    }
}

}  // namespace
}  // namespace tb::testing
