// Laying chunks down, recycling them and re-arming them.

#include "tests/track/TrackFixture.h"

namespace tb::testing {
namespace {

using TrackLayout = TrackTest;

TEST_F(TrackLayout, AMenuRebuildLaysFourChunksEndToEndFromTheSavedPoint) {
    Build();
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 1;
    Modules::pointRunTerrain = -12;
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"B", "C", "A", "B"}));
    // Each next centre: the last centre plus half of each length.
    EXPECT_EQ(ShownZ(), (std::vector<float>{-12, -12 + 15 + 5, 8 + 5 + 10, 23 + 10 + 15}));
    EXPECT_EQ(track->runCodeTerrain, 5);
    // Only the first is re-armed at once; the others over the coming frames.
    EXPECT_FALSE(Shown(0)->GetComponent<TerrainInformation>()->startReset);
    EXPECT_FALSE(Shown(0)->Find("Instead/Other")->activeSelf());
    EXPECT_TRUE(Shown(1)->GetComponent<TerrainInformation>()->startReset);
}

TEST_F(TrackLayout, RecyclesExactlyPastTheMarginOneChunkAFrame) {
    StartRun();
    Modules::speedGame = 0;                                   // the chunks stay where they are put
    const float margin = -0.5f * 20 - track->destanShowMore;  // the first chunk is an "A", 20 long
    PlaceShown(0, margin + 0.01f);
    Frames(1);
    EXPECT_EQ(ShownCodes().front(), "A") << "not yet";
    PlaceShown(0, margin);
    PlaceShown(1, -100);  // also past its margin
    Frames(1);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"B", "C", "A", "B"}));
    EXPECT_EQ(ShownZ().front(), -100) << "one chunk a frame";
    EXPECT_EQ(ShownZ().back(), ShownZ()[2] + 0.5f * 20 + 0.5f * 30) << "the new one follows the last";
    Frames(1);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"C", "A", "B", "R"}));
}

TEST_F(TrackLayout, ScrollsByTheRunSpeedAfterTheFrameAndBackwardTheOtherWay) {
    StartRun();
    Modules::speedGame = 1.2f;
    Modules::speedAddMoreUse = 0.5f;
    const std::vector<float> before = ShownZ();
    Frames(3);
    const float step = 10 * 1.2f * 0.5f / 60.0f;  // numEditSpeed × speedGame × speedAddMoreUse × frame time
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(ShownZ()[i], before[i] - 3 * step, 1e-4f);

    // Backward the chunks lie towards -z and move towards +z; the last one reaching
    // -destanShowMore recycles the first.
    track->runFront = -1;
    for (size_t i = 0; i < 4; ++i) PlaceShown(i, -40.0f * static_cast<float>(i) - 20);
    Frames(3);
    EXPECT_NEAR(ShownZ()[3], -140 + 3 * step, 1e-4f);
    Modules::speedGame = 0;
    PlaceShown(3, -track->destanShowMore - 0.01f);
    Frames(1);
    EXPECT_EQ(ShownCodes().front(), "A");
    PlaceShown(3, -track->destanShowMore);
    Frames(1);
    EXPECT_EQ(ShownCodes().front(), "B");
}

TEST_F(TrackLayout, ReArmingDuringARunIsSpreadOverFrames) {
    StartRun();
    Modules::speedGame = 0;
    TerrainInformation* info = Shown(1)->GetComponent<TerrainInformation>();
    info->handelPerTime = 1;
    GameObject* other = Shown(1)->Find("Instead/Other");
    GameObject* obstacle = Shown(1)->Find("Shown/Obstacle");
    GameObject* coin = Shown(1)->Find("Coins/Row/Coin2");
    other->SetActive(true);
    other->transform().SetLocalPosition({9, 9, 9});
    obstacle->SetActive(false);
    coin->SetActive(false);
    info->Restart(true);
    Frames(1);  // the alternative goes back and hides
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(other->transform().localPosition(), (Vec3{5, 0, 3}));
    EXPECT_FALSE(obstacle->activeSelf());
    Frames(2);  // the switch to the shown objects, then the first of them
    EXPECT_TRUE(obstacle->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    Frames(2);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_TRUE(info->startReset);
    Frames(1);
    EXPECT_FALSE(info->startReset);
}

TEST_F(TrackLayout, ReplacementsFollowTheirChance) {
    Build({{"A", "B", "R", "C", "B", "A", "R", "C", "B"}, {"B"}, {"B"}});
    struct Case {
        int percent;
        std::vector<std::string> codes;
    };
    // With 100 the first "A" takes the free "R" beyond the screen's reach; the second finds one "R"
    // on screen and the other within the screen's reach ahead of it, and stays an "A".
    for (const Case& c : {Case{0, {"A", "B", "R", "C", "B", "A", "R", "C", "B"}},
                          Case{100, {"R", "B", "R", "C", "B", "A", "R", "C", "B"}}}) {
        for (const auto& use : pool->listUseTerrain[0].listTerrain)
            use->GetComponent<TerrainInformation>()->percentRan = c.percent;
        Modules::indexRunTerrain = 0;
        track->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 0;
        std::vector<std::string> seen;
        for (int i = 0; i < 9; ++i) {
            seen.push_back(ShownCodes().front());
            PlaceShown(0, -1000);
            Frames(1);
        }
        EXPECT_EQ(seen, c.codes) << "percentRan " << c.percent;
    }
}

TEST_F(TrackLayout, TheTutorialRepeatsTheFirstFourCodes) {
    Modules::gameGuide = "YES";
    StartRun();
    Modules::speedGame = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        PlaceShown(0, -1000);
        Frames(1);
        seen.push_back(ShownCodes().back());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "A", "A", "B"}));
}

TEST_F(TrackLayout, AScenePlacesEachChunkOnceEvenWhenShorterThanTheScreen) {
    Build({{"A", "B"}, {"B"}, {"B"}});
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "B"})) << "never the same copy twice";
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0;
    PlaceShown(0, -1000);
    Frames(1);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace tb::testing
