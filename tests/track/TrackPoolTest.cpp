// Building the chunk pool behind the loading bar.

#include "tests/track/TrackFixture.h"

namespace tb::testing {
namespace {

using TrackPool = TrackTest;

// "Z" has no template, yet CallStart counts it in totalObject and it takes a physics step of its
// own. The six codes therefore need six steps, while only five copies come out.
TEST_F(TrackPool, BuildsOneCopyPerPhysicsStepAndSkipsCodesWithoutTemplate) {
    Build({{"A", "B", "C"}, {}, {"B", "Z", "A"}});
    // Built already by the fixture; build again by hand to watch the bar.
    for (GameObject* child : std::vector<GameObject*>(Modules::poolTerrains->children()))
        engine.DestroyImmediate(child);
    pool->listUseTerrain.clear();
    // Emptying the lists by hand leaves the progress at that of the finished build. CallStart sets
    // it back, which is why the first reading of the bar below is 0.
    EXPECT_EQ(pool->GetPercent(), 1.0f);
    pool->CallStart();
    EXPECT_EQ(pool->totalObject, 6);
    std::vector<float> bar;
    for (int step = 0; step < 8; ++step) {
        // The bar is read before the step, so reading k shows k steps done. The seventh reading is
        // the first to show 1, and the eighth checks that it stays there.
        bar.push_back(pool->GetPercent());
        engine.Frame(0.02f);  // one physics step
    }
    EXPECT_EQ(bar, (std::vector<float>{0, 1 / 6.0f, 2 / 6.0f, 3 / 6.0f, 4 / 6.0f, 5 / 6.0f, 1, 1}));
    EXPECT_NE(Log::LastLine().find("\"Z\""), std::string::npos) << Log::LastLine();

    ASSERT_EQ(pool->listUseTerrain.size(), 3u);
    EXPECT_EQ(pool->listUseTerrain[0].listTerrain.size(), 3u);
    EXPECT_EQ(pool->listUseTerrain[1].listTerrain.size(), 0u);
    ASSERT_EQ(pool->listUseTerrain[2].listTerrain.size(), 2u) << "the unknown code leaves no empty entry";
    // With "Z" left out, "B" is entry 0 and "A" moves up from place 2 to entry 1.
    const GameObject* copy = pool->listUseTerrain[2].listTerrain[1].Get();
    EXPECT_EQ(copy->GetComponent<TerrainInformation>()->codeTerrain, "A");
    EXPECT_EQ(copy->parent(), Modules::poolTerrains.Get());
    EXPECT_FALSE(copy->activeSelf());
    const TerrainInformation* info = copy->GetComponent<TerrainInformation>();
    EXPECT_EQ(info->listDisplays.size(), 3u) << "the shown object and the two coins of its row";
    EXPECT_EQ(info->listInsteads.size(), 1u);
    EXPECT_EQ(info->listOriginPointInsteads.at(0), (Vec3{5, 0, 3}));
}

TEST_F(TrackPool, WithAFrameBudgetAStepBuildsWhatFitsInTheSameOrder) {
    Build({{"A", "B", "C"}, {}, {"B", "A"}});
    auto codesBuilt = [&] {
        std::vector<std::vector<std::string>> codes;
        for (const ListUseTerrain& scene : pool->listUseTerrain) {
            codes.emplace_back();
            for (const Handle<GameObject>& copy : scene.listTerrain)
                codes.back().push_back(copy->GetComponent<TerrainInformation>()->codeTerrain);
        }
        return codes;
    };
    // The order from the fixture's own build is what both faster builds are compared with.
    const auto oneAStep = codesBuilt();
    // A time budget (far more than the five copies take), and a count of pieces (the window's).
    for (const bool budget : {true, false}) {
        SCOPED_TRACE(budget ? "a frame budget" : "all pieces a step");
        for (GameObject* child : std::vector<GameObject*>(Modules::poolTerrains->children()))
            engine.DestroyImmediate(child);
        pool->listUseTerrain.clear();

        // Each pass raises one limit only. In the first, piecesPerStep is still 1, so only the
        // time budget can let five copies into one step. In the second the budget is 0 and the
        // count alone decides.
        if (budget)
            PoolBuilder::frameBudgetSeconds = 10;
        else
            PoolBuilder::piecesPerStep = PoolBuilder::kAllPieces;
        pool->CallStart();
        engine.Frame(0.02f);
        // Both limits are static and would carry over into the next pass and into later tests, so
        // they go back before anything is checked.
        PoolBuilder::frameBudgetSeconds = 0;
        PoolBuilder::piecesPerStep = 1;
        EXPECT_EQ(pool->GetPercent(), 1.0f) << "all in the first step";
        EXPECT_EQ(codesBuilt(), oneAStep);
    }
}

TEST_F(TrackPool, APoolWithNothingToBuildIsDoneOnceStarted) {
    Build({{}, {}});
    // These two fields put the pool back to its state before the start, where it must read 0. With
    // a total of 0 there is no fraction to compute, so a started pool has to report 1 by itself.
    pool->mesStart = false;
    pool->totalObject = 0;
    EXPECT_EQ(pool->GetPercent(), 0.0f);
    pool->CallStart();
    EXPECT_EQ(pool->GetPercent(), 1.0f) << "the loading screen would wait for ever";
}

TEST_F(TrackPool, ReadsTheLevelDataFile) {
    Build();
    ASSERT_TRUE(pool->LoadScenes("track/Scenes.json"));
    EXPECT_GE(pool->listTypeTerrain.size(), 30u);
    EXPECT_EQ(pool->sceneCount(), 3);
    EXPECT_FALSE(pool->LoadScenes("track/Missing.json"));
    EXPECT_EQ(pool->sceneCount(), 3) << "a missing file leaves the lists as they were";
}

}  // namespace
}  // namespace tb::testing
