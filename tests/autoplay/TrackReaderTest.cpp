// What the autopilot reads off the track: the real obstacle and item templates placed in a chunk,
// judged per lane against the hero's surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "autoplay/TrackReader.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/BarrierController.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"

namespace tb::testing {
namespace {

struct Piece {
    const char* name;  // template under track/
    float x, y, z;
};

class TrackReaderTest : public ::testing::Test {
protected:
    TrackReaderTest() : engine(TB_ASSETS_DIR), reader(settings) {
        Log::SetQuiet(true);
        ModulesFields::RestoreDefaults();
        Modules::speedGame = 1;
    }
    ~TrackReaderTest() override {
        ModulesFields::RestoreDefaults();
        Log::SetQuiet(false);
    }

    // One chunk holding the pieces, read with the hero in `lane` on a surface at `groundY`.
    TrackView Read(const std::vector<Piece>& pieces, int lane = 0, float groundY = 0) {
        Json children = Json::array();
        for (const Piece& p : pieces) {
            children.push_back({{"template", std::string("track/") + p.name}, {"position", {p.x, p.y, p.z}}});
        }
        Json scene = {{"objects", Json::array({{{"name", "Chunk"}, {"children", children}}})}};
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a view.
        EXPECT_TRUE(engine.LoadSceneFromJson("Track", scene));
        chunks = {engine.Find("Chunk")};
        HeroPlace hero;
        hero.lane = lane;
        // Lanes are 5 units apart, so lane -1 stands at x -5; the pieces in the tables use the
        // same spacing.
        hero.position = {static_cast<float>(lane) * 5, groundY, 0};
        hero.groundY = groundY;
        TrackView view;
        reader.Read(chunks, hero, kSpeed, view);
        return view;
    }

    static constexpr float kSpeed = 30;
    static constexpr float kStep = 0.02f;
    Engine engine;
    AutopilotSettings settings;
    TrackReader reader;
    std::vector<Handle<GameObject>> chunks;
};

TEST_F(TrackReaderTest, EachObstacleIsJudgedByWhatPassesIt) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        int lane;
        float groundY;
        bool threat;      // something ahead in the hero's lane
        ThreatKind kind;  // the first one
        float nearZ;
    };
    const Case cases[] = {
        {"a fence is jumped", {{"BarrierJump", 0, 0, 15}}, 0, 0, true, ThreatKind::jump, 14.7f},
        {"a high board is rolled under", {{"BarrierRoll", 0, 0, 15}}, 0, 0, true, ThreatKind::duck, 14.7f},
        {"crates only a lane change passes",
         {{"BarrierFull", 0, 0, 15}},
         0,
         0,
         true,
         ThreatKind::block,
         14.5f},
        {"a bus is jumped onto", {{"Bus", 0, 0, 20}}, 0, 0, true, ThreatKind::roof, 14},
        {"a carriage is a wall", {{"TrainCarriage", 0, 0, 40}}, 0, 0, true, ThreatKind::block, 29},
        {"a ramp lifts the lane onto the carriage behind it",
         {{"Ramp", 0, 0, 20}, {"TrainCarriage", 0, 0, 39}},
         0,
         0,
         false,
         ThreatKind::block,
         0},
        {"an obstacle in another lane is not in this one",
         {{"BarrierFull", 5, 0, 15}},
         0,
         0,
         false,
         ThreatKind::block,
         0},
        {"the side walls are never in the way",
         {{"WallLeft", -10.5f, 0, 0}, {"WallRight", 10.5f, 0, 0}},
         -1,
         0,
         false,
         ThreatKind::block,
         0},
        {"the board the hero ducks under now is passed",
         {{"BarrierRoll", 0, 0, 0}},
         0,
         0,
         false,
         ThreatKind::block,
         0},
        {"on a carriage's roof the fence beyond its end is on the ground again",
         {{"TrainCarriage", 0, 0, 0}, {"BarrierJump", 0, 0, 20}},
         0,
         6,
         true,
         ThreatKind::jump,
         19.7f},
        {"on a roof a second carriage in line is walked along",
         {{"TrainCarriage", 0, 0, 0}, {"TrainCarriage", 0, 0, 23}},
         0,
         6,
         false,
         ThreatKind::block,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrackView view = Read(c.pieces, c.lane, c.groundY);
        ASSERT_TRUE(view.valid);
        const LaneView& own = view.lane(c.lane);
        ASSERT_EQ(!own.threats.empty(), c.threat);
        if (!c.threat) continue;
        EXPECT_EQ(own.threats.front().kind, c.kind);
        EXPECT_NEAR(own.threats.front().nearZ, c.nearZ, 0.05f);
        EXPECT_NEAR(own.threats.front().timeTo, c.nearZ / kSpeed, 0.01f);
    }
}

TEST_F(TrackReaderTest, SomethingBesideTheHeroClosesThatLaneForALaneChange) {
    // A bus alongside on the left, crates just ahead on the right, a fence beside in the middle.
    const TrackView view = Read({{"Bus", -5, 0, 2}, {"BarrierFull", 5, 0, 2}, {"BarrierJump", 0, 0, 1}}, 0);
    EXPECT_TRUE(view.lane(-1).besideBlocked);
    EXPECT_TRUE(view.lane(1).besideBlocked);
    EXPECT_FALSE(view.lane(0).besideBlocked);
    // A lane whose blocker is well ahead stays open.
    const TrackView ahead = Read({{"BarrierFull", -5, 0, 25}});
    EXPECT_FALSE(ahead.lane(-1).besideBlocked);
    // Crates at 25 begin at 24.5, so at 30 units a second they are about 0.82 s away.
    EXPECT_NEAR(ahead.lane(-1).FirstBlockTime(), 24.5f / kSpeed, 0.01f);
}

TEST_F(TrackReaderTest, ADrivingBusArrivesSoonerThanAParkedOne) {
    const TrackView parked = Read({{"Bus", 0, 0, 50}});
    const float parkedTime = parked.lane(0).FirstBlockTime();
    // Called only to load the scene and fill chunks; its view is of a bus that has not started.
    Read({{"BusMoving", 0, 0, 50}});
    GameObject* bus = engine.Find("Chunk")->children().front();
    bus->GetComponent<BarrierController>()->startNow = true;
    TrackView driving;
    HeroPlace hero;
    // Going through Read again would load a new scene and lose startNow. No frame has run, so the
    // bus still begins at 44 and only the closing speed differs: 44 / 40 = 1.1 s against 44 / 30 =
    // 1.47 s parked.
    reader.Read(chunks, hero, kSpeed, driving);
    // 0.2 a physics step of 0.02 s at run speed 1: 10 units a second more.
    EXPECT_NEAR(driving.lane(0).FirstBlockTime(), 44.0f / (kSpeed + 10), 0.01f);
    EXPECT_LT(driving.lane(0).FirstBlockTime(), parkedTime);
}

TEST_F(TrackReaderTest, HiddenObstaclesAreNotSeenAndItemsAheadDrawTheirLane) {
    Read({{"BarrierFull", 0, 0, 15}, {"Key", 5, 0, 12}, {"Magnet", -5, 0, -3}});
    // Children keep the order of the pieces, so the first is the crates. They are hidden only
    // after loading, and the same chunk is then read again.
    GameObject* crates = engine.Find("Chunk")->children().front();
    crates->SetActive(false);
    TrackView view;
    HeroPlace hero;
    reader.Read(chunks, hero, kSpeed, view);
    EXPECT_TRUE(view.lane(0).threats.empty());
    EXPECT_GT(view.lane(1).collectValue, 0);
    EXPECT_EQ(view.lane(-1).collectValue, 0) << "the magnet is behind the hero";
    EXPECT_EQ(view.lane(0).collectValue, 0);
}

TEST_F(TrackReaderTest, GapsInTheGroundAreReadByRaysDown) {
    // Bonus-road chunks as they are built: deck pieces per lane with gaps, and platforms that give
    // way underfoot, each 50 long, after an unbroken one (B01).
    struct Expect {
        bool threat;
        ThreatKind kind;
        float nearZ, farZ;
        bool beside;
    };
    struct Case {
        const char* what;
        const char* chunk;
        float z;
        std::array<Expect, 3> lanes;  // left, middle, right; the hero runs in the middle
    };
    const Case cases[] = {
        {"gaps in turn, each short enough to jump",
         "B04",
         40,
         {{{true, ThreatKind::jump, 25, 35, false},
           {true, ThreatKind::jump, 35, 45, false},
           {true, ThreatKind::jump, 45, 55, false}}}},
        {"a gap beside the hero closes that lane",
         "B04",
         10,
         {{{false, ThreatKind::jump, 0, 0, true},
           {true, ThreatKind::jump, 5, 15, false},
           {true, ThreatKind::jump, 15, 25, false}}}},
        {"two platforms that give way are too long to jump",
         "B03",
         40,
         {{{false, ThreatKind::jump, 0, 0, false},
           {true, ThreatKind::block, 25, 45, false},
           {false, ThreatKind::jump, 0, 0, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json scene = {
            {"objects",
             Json::array(
                 {{{"name", "Chunk"},
                   {"children", Json::array({{{"template", "chunks/B01"}, {"position", {0, 0, c.z - 50}}},
                                             {{"template", std::string("chunks/") + c.chunk},
                                              {"position", {0, 0, c.z}}}})}}})}};
        ASSERT_TRUE(engine.LoadSceneFromJson("Track", scene));
        chunks = {engine.Find("Chunk")};
        // The bot reads the world as the last physics step left it, as in a game.
        PhysicsWorld::Of(engine).FixedStep(kStep);
        TrackView view;
        reader.Read(chunks, HeroPlace{}, kSpeed, view);
        for (int lane = -1; lane <= 1; ++lane) {
            SCOPED_TRACE(lane);
            const Expect& e = c.lanes[static_cast<size_t>(lane + 1)];
            const LaneView& l = view.lane(lane);
            EXPECT_EQ(l.besideBlocked, e.beside);
            ASSERT_EQ(!l.threats.empty(), e.threat);
            if (!e.threat) continue;
            EXPECT_EQ(l.threats.front().kind, e.kind);
            EXPECT_NEAR(l.threats.front().nearZ, e.nearZ, 0.1f);
            EXPECT_NEAR(l.threats.front().farZ, e.farZ, 0.1f);
        }
    }
}

TEST_F(TrackReaderTest, ReadingTheTrackLeavesTheGameItsOwnViewOfTheWorld) {
    // A replay has no bot, so the game's own queries must find the same things whether or not the
    // bot looked before them. Here: a coin comes into play after the physics step, the bot reads
    // the ground, the track moves on, and a magnet looks where the coin now is.
    auto magnetFinds = [this](bool botLooks) {
        Json scene = {{"objects", Json::array({{{"name", "Chunk"},
                                                {"children", Json::array({{{"template", "chunks/B01"},
                                                                           {"position", {0, 0, 0}}}})}}})}};
        EXPECT_TRUE(engine.LoadSceneFromJson("Track", scene));
        chunks = {engine.Find("Chunk")};
        GameObject* coin = engine.CreateObject("Coin");
        coin->transform().SetPosition({0, 1, 20});
        auto* collider = coin->AddComponent<BoxCollider>();
        collider->isTrigger = true;
        PhysicsWorld::Of(engine).FixedStep(kStep);
        engine.CreateObject("NewCoin")->AddComponent<BoxCollider>()->isTrigger = true;
        if (botLooks) {
            TrackReader bot(settings);
            TrackView view;
            bot.Read(chunks, HeroPlace{}, kSpeed, view);
        }
        coin->transform().SetPosition({0, 1, 17});
        const std::vector<Collider*> found = Physics::OverlapSphere({0, 1, 17}, 0.4f);
        return std::find(found.begin(), found.end(), collider) != found.end();
    };
    EXPECT_EQ(magnetFinds(true), magnetFinds(false));
}

}  // namespace
}  // namespace tb::testing
