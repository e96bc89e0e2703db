// Scenes, the bonus road run backward and then forward, and the track position the menu returns to.

#include "platform/automation/StateDump.h"
#include "run/GroundProbe.h"
#include "tests/track/TrackFixture.h"

namespace tb::testing {
namespace {

// Stands in for the run hero: the ground under the centre line is where it says.
class GroundAt : public Component, public GroundProbe {
public:
    float height = 0;
    float GetGroundNear() override { return height; }
};

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
TB_COMPONENT(GroundAt)
namespace {

using TrackScenes = TrackTest;

TEST_F(TrackScenes, TheBonusSceneRunsBackwardFromItsLastCodeThenForward) {
    StartRun();
    Modules::speedGame = 0.9f;
    Modules::useBonus = true;
    track->SetBonusScene();
    EXPECT_EQ(track->indexScenesNow, 2);
    EXPECT_EQ(track->oldIndexScenesNow, 0);
    EXPECT_EQ(track->runFront, -1);
    EXPECT_EQ(Modules::speedGame, 0);
    // Scene 2 is A B C A B C A: one chunk more than the screen, from the last code towards -z.
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "C", "B", "A", "C"}));
    EXPECT_EQ(ShownZ(), (std::vector<float>{0, -15, -35, -60, -75}));

    Frames(89);  // timeShowChest: the road stands while the camera looks at it
    EXPECT_EQ(ShownZ().front(), 0);
    float fastest = 0;
    for (int i = 0; i < 600 && track->runFront == -1; ++i) {
        Frames(1);
        fastest = std::max(fastest, Modules::speedGame);
    }
    ASSERT_EQ(track->runFront, 1);
    EXPECT_GT(fastest, 5) << "the backward run speeds up";
    EXPECT_EQ(Modules::speedGame, 0.9f) << "and the run's speed comes back when it turns";
    EXPECT_TRUE(Modules::startBonusRoad);
    // Turned: the first code is now the first chunk, and the codes follow forward.
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    const std::vector<float> z = ShownZ();
    EXPECT_TRUE(std::is_sorted(z.begin(), z.end()));
    EXPECT_EQ(track->runCodeTerrain, 5);

    // The road ends where its codes end while the bonus lasts.
    Modules::speedGame = 20;
    Frames(300);
    EXPECT_TRUE(track->listShowTerrain.empty());
    EXPECT_EQ(track->runCodeTerrain, 7);
    Frames(120);
    EXPECT_EQ(Modules::speedGame, 20) << "no speed-up left running";

    // Back to the scene the bonus road left.
    Modules::useBonus = false;
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    EXPECT_EQ(track->oldIndexScenesNow, -1);
    EXPECT_EQ(track->runFront, 1);
    EXPECT_EQ(track->listShowTerrain.size(), 4u);
    EXPECT_EQ(ShownZ().front(), 0);
}

TEST_F(TrackScenes, AShortBonusSceneGivesTheSpeedBack) {
    Build({{"A", "B", "C", "A", "B"}, {"B"}, {"A", "B", "C"}});
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.9f;
    Modules::useBonus = true;
    track->CancelInvoke("UpdateSpeedMap");
    track->SetBonusScene();  // turns forward while it is still being laid down
    EXPECT_EQ(track->runFront, 1);
    Frames(300);
    EXPECT_EQ(Modules::speedGame, 0.9f) << "the backward speed-up must not outlive the backward run";
}

TEST_F(TrackScenes, ANewSceneIsAnotherNormalSceneWhileThereIsOne) {
    StartRun();
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 1);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B", "B", "A"})) << "at the code position it had";
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    track->SetNewScene(2);
    EXPECT_EQ(track->indexScenesNow, 2);

    Build({{"A", "B", "C", "A", "B", "R"}, {"B", "C"}, {"A", "B", "C", "A", "B", "C", "A"}}, {0}, {2});
    track->ResetTerrain();
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0) << "with one normal scene it stays";
}

TEST_F(TrackScenes, LeavingARunAndComingBackShowsTheSameChunksInTheSamePlace) {
    Relaunch();  // the first launch, which stores the data layout's version
    Modules::gameGuide = "NO";
    StartRun();
    GameObject* hero = engine.CreateObject("Hero");
    hero->AddComponent<GroundAt>()->height = 2.5f;
    Modules::mainCharacter = hero;
    for (const auto& copy : pool->listUseTerrain[0].listTerrain)
        copy->GetComponent<TerrainInformation>()->percentRan = 100;
    track->ResetTerrain();  // the first "A" gives way to the "R" that is free
    Modules::speedGame = 1.3f;
    Frames(20);
    const std::vector<std::string> codes = ShownCodes();
    const std::vector<float> z = ShownZ();
    ASSERT_TRUE(Shown(0)->GetComponent<TerrainInformation>()->supportMenu);

    Modules::UpdateIndexRunTerrain();
    const std::vector<std::string> scene = {"A", "B", "C", "A", "B", "R"};
    std::vector<std::string> plain;
    for (size_t i = 0; i < codes.size(); ++i)
        plain.push_back(scene[(static_cast<size_t>(Modules::indexRunTerrain) + i) % 6]);
    ASSERT_NE(codes, plain) << "a replacement stands on screen";
    Relaunch();
    Modules::gameGuide = "NO";
    EXPECT_EQ(Modules::pointHeroTerrain, 2.5f);
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), codes);
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(ShownZ()[i], z[i], 1e-3f);
}

TEST_F(TrackScenes, TheSnapshotFallsBackToAPlaceTheMenuCanStand) {
    Build({{"A", "B", "C", "A", "B", "R"}, {"C", "C", "C", "A", "B"}, {"A", "B", "C", "A", "B", "C", "A"}});
    struct Case {
        int scene, code;
        std::array<float, 4> expected;
    };
    // A "C" in front: the last chunk before it that may stand in the menu, or -1 with none.
    for (const Case& c : {Case{0, 2, {0, 1, 0, 0}}, Case{1, 1, {1, -1, 0, 0}}}) {
        Modules::indexTypeTerrain = c.scene;
        Modules::indexRunTerrain = c.code;
        track->ResetTerrain();
        ASSERT_EQ(ShownCodes().front(), "C");
        EXPECT_EQ(track->GetPointRunTerrain(), c.expected);
    }
    // Nothing found: the saved position stays as it was.
    Modules::indexRunTerrain = 4;
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 4);

    // On the bonus road the snapshot is the start of scene 0.
    Modules::pointRunTerrain = 9;
    track->SetBonusScene();
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0);
}

TEST_F(TrackScenes, ASavedPositionThatDoesNotFitStartsTheFirstScene) {
    Build();
    const std::pair<int, int> saved[] = {{7, 0}, {0, 99}, {1, -3}};
    for (const auto& [scene, code] : saved) {
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = code;
        Modules::listCodeTerrain = "R;B";
        const int errors = Log::ErrorCount();
        track->ResetTerrain();
        EXPECT_EQ(Log::ErrorCount(), errors + 1) << scene << "/" << code;
        EXPECT_EQ(track->indexScenesNow, 0);
        EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B", "C", "A"}));
    }
}

TEST_F(TrackScenes, TheStateDumpShowsTheChunksOnScreen) {
    StartRun();
    const Json dump = DumpState(engine)["chunks"];
    EXPECT_EQ(dump["scene"], 0);
    EXPECT_EQ(dump["direction"], 1);
    ASSERT_EQ(dump["onScreen"].size(), 4u);
    EXPECT_EQ(dump["onScreen"][1]["code"], "B");
    EXPECT_EQ(dump["onScreen"][1]["z"], 25);
}

}  // namespace
}  // namespace tb::testing
