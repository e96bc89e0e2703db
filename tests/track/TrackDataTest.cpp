// The level design as data: the scenes, the chunk templates and the game scene's track agree with
// one another and with the rules of the layout, and every chunk can be run through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"
#include "tests/track/PassabilitySolver.h"

namespace tb::testing {
namespace {

struct Scene {
    std::string name;
    bool bonus = false;
    std::vector<std::string> codes;
};

// Reads the scene list and indexes the chunk templates by code; the tests then compare these with
// the track of the game scene or lay out copies of the chunks. The pointers in chunks belong to
// the engine's templates, so tests must work on copies from LaidDown and not change the originals.
class TrackData : public ::testing::Test {
protected:
    TrackData() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        const auto data = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/track/Scenes.json");
        // EXPECT with a plain return, because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(data);
        if (!data) return;
        for (const Json& name : (*data)["templates"]) templates.push_back(name.get<std::string>());
        for (const Json& s : (*data)["scenes"]) {
            scenes.push_back({s["name"].get<std::string>(), s["bonus"].get<bool>(),
                              s["codes"].get<std::vector<std::string>>()});
        }
        for (const std::string& t : templates) {
            GameObject* proto = engine.Template(t);
            const TerrainInformation* info = proto ? proto->GetComponent<TerrainInformation>() : nullptr;
            // A repeated code overwrites the earlier entry, and a template without
            // TerrainInformation adds none. Either way chunks ends up smaller than templates,
            // which the first test checks.
            if (info) chunks[info->codeTerrain] = info;
        }
    }
    ~TrackData() override { Log::SetQuiet(false); }

    // The game scene's track, as MainGame.json configures it.
    const TerrainController* GameTrack() {
        // Gives null if the scene, the camera or the component is missing, so callers assert on
        // the result before using it.
        if (!engine.LoadSceneNow("MainGame")) return nullptr;
        const GameObject* camera = engine.FindWithTag("MainCamera");
        return camera ? camera->GetComponent<TerrainController>() : nullptr;
    }

    // A copy of the chunk as the track lays it down: re-armed at once, at the origin, as during a
    // run after the tutorial (the tutorial and the menu keep obstacles off the track).
    GameObject* LaidDown(const std::string& code) {
        // The caller destroys the copy. An unknown code makes at() throw.
        GameObject* chunk = engine.Instantiate(*chunks.at(code)->gameObject());
        TerrainInformation* info = chunk->GetComponent<TerrainInformation>();
        // These statics are shared by everything in the process, so they are changed only around
        // the two calls and then put back for later code.
        const StatusGame status = Modules::statusGame;
        const std::string guide = Modules::gameGuide;
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        info->GetStart();
        info->Restart(false);
        Modules::statusGame = status;
        Modules::gameGuide = guide;
        return chunk;
    }

    Engine engine;
    std::vector<std::string> templates;
    std::vector<Scene> scenes;
    std::map<std::string, const TerrainInformation*> chunks;
};

TEST_F(TrackData, ScenesAndTemplatesFitTogether) {
    EXPECT_GE(templates.size(), 30u);
    EXPECT_EQ(chunks.size(), templates.size()) << "every template is a chunk with its own code";
    const TerrainController* track = GameTrack();
    ASSERT_TRUE(track);
    std::vector<int> normal, bonus;
    for (size_t i = 0; i < scenes.size(); ++i)
        (scenes[i].bonus ? bonus : normal).push_back(static_cast<int>(i));
    // Compares order as well as content: the track must list its scene indices ascending, as they
    // stand in Scenes.json.
    EXPECT_EQ(track->listIndexScenesNormal, normal);
    EXPECT_EQ(track->listIndexScenesBonus, bonus);
    EXPECT_GE(normal.size(), 2u);
    EXPECT_GE(bonus.size(), 1u);

    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // The backward bonus run lays down one chunk more than the screen holds before it turns.
        EXPECT_GT(scene.codes.size(), static_cast<size_t>(track->maxShowTerrainBack + 1));
        // Stops here on an unknown code, since the at() below would throw.
        ASSERT_TRUE(chunks.count(scene.codes.front()));
        EXPECT_TRUE(chunks.at(scene.codes.front())->supportMenu)
            << "a new player's menu stands on the first chunk";
        const std::set<std::string> inScene(scene.codes.begin(), scene.codes.end());
        // For each position, the length of the shortest chunk that can stand there. A chunk of 50
        // that may be replaced by one of 40 counts as 40.
        std::vector<float> shortest;
        for (const std::string& code : scene.codes) {
            ASSERT_TRUE(chunks.count(code)) << code << " names no template";
            const TerrainInformation& info = *chunks.at(code);
            EXPECT_GE(info.lengthTerrain, 30) << code;
            EXPECT_LE(info.lengthTerrain, 80) << code;
            float length = info.lengthTerrain;
            for (const std::string& other : info.listTerrainRan) {
                EXPECT_TRUE(inScene.count(other))
                    << code << " may be replaced by " << other << ", which the scene lacks";
                if (chunks.count(other)) length = std::min(length, chunks.at(other)->lengthTerrain);
            }
            shortest.push_back(length);
        }
        // Just before a recycle the three chunks ahead must reach past the fog's end (130).
        for (size_t i = 0; i < shortest.size(); ++i) {
            // The indices wrap, so the last chunks are followed by the scene's first ones. Three
            // chunks of 50 give 150, which passes as long as destanShowMore is at most 15.
            const float ahead =
                shortest[i] + shortest[(i + 1) % shortest.size()] + shortest[(i + 2) % shortest.size()];
            EXPECT_GE(ahead - track->destanShowMore, 135) << "from " << scene.codes[i];
        }
    }
}

TEST_F(TrackData, ChunksKeepToTheirLengthAndMenuChunksStartClear) {
    const int barrier = engine.layers().NameToLayer("KZP-Barrier");
    const int terrain = engine.layers().NameToLayer("KZP-Terrain");
    for (const auto& [code, info] : chunks) {
        SCOPED_TRACE(code);
        GameObject* chunk = LaidDown(code);
        // The chunk's origin is its middle and the copy lies at the world's origin, so world
        // bounds can be compared directly. A length of 50 allows z -25 to 25, and on a menu chunk
        // barriers may start from -10.
        const float half = 0.5f * info->lengthTerrain;
        bool ground = false;
        for (Collider* c : chunk->GetComponentsInChildren<Collider>()) {
            const Bounds b = c->bounds();
            const std::string name = c->gameObject()->Path();
            EXPECT_GE(b.min().z, -half - 1e-3f) << name;
            EXPECT_LE(b.max().z, half + 1e-3f) << name;
            const int layer = c->gameObject()->layer;
            // One matching collider is enough, but its top must be exactly 0, with no tolerance.
            ground = ground || (layer == terrain && b.max().y == 0);
            // Colliders centred more than 10 to the side are outside the three lanes at -5, 0 and
            // 5 and cannot block a start.
            const bool wall = std::abs(b.center.x) > 10;
            if (info->supportMenu && layer == barrier && !c->isTrigger && !wall) {
                EXPECT_GE(b.min().z, -half + 15) << name << " stands in the first 15 units of a menu chunk";
            }
        }
        EXPECT_TRUE(ground) << "a running surface on KZP-Terrain at y 0";
        engine.DestroyImmediate(chunk);
    }
}

TEST_F(TrackData, EveryChunkCanBeRunThroughFromEveryLane) {
    const TerrainController* track = GameTrack();
    ASSERT_TRUE(track);
    struct Pace {
        const char* name;
        float speedGame;
    };
    const Pace paces[] = {{"starting speed", 0.78f}, {"top speed", Modules::maxSpeedGame}};
    for (const auto& [code, info] : chunks) {
        GameObject* chunk = LaidDown(code);
        for (const Pace& pace : paces) {
            // A solver for each pace, because speedGame sets both the speed of driving obstacles
            // here and the hero's own speed below. Each search begins with the hero running at y
            // 0, so obstacles of a neighbouring chunk play no part.
            PassabilitySolver solver(PassabilitySolver::Collect(*chunk, pace.speedGame), info->lengthTerrain);
            for (int lane : {-1, 0, 1}) {
                const Way way = solver.Find(lane, track->numEditSpeed * pace.speedGame);
                EXPECT_TRUE(way.found) << code << " from lane " << lane << " at " << pace.name
                                       << ": stopped at z " << way.furthest << " by " << way.blockedBy;
            }
        }
        engine.DestroyImmediate(chunk);
    }
}

// A trap the solver's free choice of lanes cannot see: a second fence in the same lane closer than
// a jump's length at top speed comes while the hero who jumped the first is still in the air.
TEST_F(TrackData, FencesInALaneLeaveRoomToLandBetweenThemAtTopSpeed) {
    const TerrainController* track = GameTrack();
    ASSERT_TRUE(track);
    const HeroMoves moves;
    const float topSpeed = track->numEditSpeed * Modules::maxSpeedGame;
    // Rise, hold and fall take 0.35 + 0.2 + 5 / 15, about 0.88 s, which at 57.75 units per second
    // is about 51 units.
    const float jumpLength =
        (moves.riseSeconds + moves.holdSeconds + moves.jumpHeight / moves.fallSpeed) * topSpeed;
    // Rounds the centre to the nearest lane, so 4.6 counts as lane 1. The 5 has to match
    // HeroMoves::laneWidth.
    auto lane = [](const Solid& s) { return static_cast<int>(std::lround(0.5f * (s.min.x + s.max.x) / 5)); };
    for (const auto& [code, info] : chunks) {
        SCOPED_TRACE(code);
        GameObject* chunk = LaidDown(code);
        const std::vector<Solid> solids = PassabilitySolver::Collect(*chunk, Modules::maxSpeedGame);
        // Points into solids, which must not change while these are in use.
        std::vector<const Solid*> fences;
        for (const Solid& s : solids) {
            // Picks what is meant to be jumped: near the ground, lower than half a jump, thin and
            // within the lanes. A fence from 0.4 to 2.0 counts; a board from 2.0 to 5.6 is rolled
            // under and does not.
            const bool fence = !s.ramp && s.min.y < 0.5f && s.max.y < moves.jumpHeight * 0.5f &&
                               s.max.z - s.min.z < 2 && std::abs(0.5f * (s.min.x + s.max.x)) < 10;
            if (fence) fences.push_back(&s);
        }
        for (const Solid* a : fences) {
            for (const Solid* b : fences) {
                // Keeps each pair once, with the nearer fence as a. Parts that begin at the same z
                // are not compared, so a fence built from several colliders does not fail against
                // itself.
                if (a == b || lane(*a) != lane(*b) || a->min.z >= b->min.z) continue;
                // Measured from the far side of the first to the near side of the second, as laid
                // out; driving is not taken into account.
                EXPECT_GE(b->min.z - a->max.z, jumpLength)
                    << a->name << " and " << b->name << " are closer than a jump at top speed";
            }
        }
        engine.DestroyImmediate(chunk);
    }
}

}  // namespace
}  // namespace tb::testing
