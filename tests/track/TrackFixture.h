#pragma once
// A small track for the behaviour tests: chunk templates "A" (20 long, may be replaced by "R"),
// "B" (30), "C" (10, not for the menu) and "R" (20); normal scenes 0 and 1 and the bonus scene 2;
// the pool built as the loading screen builds it, and the track on a main camera. Each chunk shows
// one object, hides one alternative and has a row of two coins.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "run/CreatePoolTerrains.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {

class TrackTest : public StateTest {
protected:
    using SceneCodes = std::vector<std::vector<std::string>>;

    TrackTest() {
        AddChunk("A", 20, true, {"R"});
        AddChunk("B", 30, true);
        AddChunk("C", 10, false);
        AddChunk("R", 20, true);
        Modules::gameGuide = "NO";
    }

    void AddChunk(const std::string& code, float length, bool menu, std::vector<std::string> ran = {}) {
        Json chunk = Json::parse(R"({"children": [
            {"name": "Shown", "children": [{"name": "Obstacle", "position": [0, 0, 2]}]},
            {"name": "Instead", "children": [{"name": "Other", "position": [5, 0, 3]}]},
            {"name": "Coins", "children": [{"name": "Row", "children": [
                {"name": "Coin1", "position": [0, 1.2, 0]}, {"name": "Coin2", "position": [0, 1.2, 3]}]}]}]})");
        chunk["name"] = code;
        chunk["components"] = Json::array({{{"type", "TerrainInformation"},
                                            {"codeTerrain", code},
                                            {"lengthTerrain", length},
                                            {"supportMenu", menu},
                                            {"listTerrainRan", ran},
                                            {"containDisplays", code + "/Shown"},
                                            {"containInsteads", code + "/Instead"},
                                            {"coinDisplays", code + "/Coins"}}});
        engine.AddTemplate("fx/" + code, chunk);
    }

    // Loads the pool with these scenes and the track, and builds the pool.
    void Build(const SceneCodes& scenes = {{"A", "B", "C", "A", "B", "R"},
                                           {"B", "B", "A", "C", "A"},
                                           {"A", "B", "C", "A", "B", "C", "A"}},
               std::vector<int> normal = {0, 1}, std::vector<int> bonus = {2}) {
        Json pool = {{"name", "PoolTerrains"},
                     {"survives", true},
                     {"components",
                      Json::array({{{"type", "CreatePoolTerrains"},
                                    {"listTypeTerrain",
                                     {"template:fx/A", "template:fx/B", "template:fx/C", "template:fx/R"}},
                                    {"listSceneTerrain", scenes}}})}};
        Json camera = {{"name", "MainCamera"},
                       {"tag", "MainCamera"},
                       {"components", Json::array({{{"type", "TerrainController"},
                                                    {"listIndexScenesNormal", normal},
                                                    {"listIndexScenesBonus", bonus},
                                                    {"numEditSpeed", 10},
                                                    {"timeChangeSpeed", 3},
                                                    {"stepSpeedMove", 0.01}}})}};
        ASSERT_TRUE(engine.LoadSceneFromJson("Track", Json{{"objects", {pool, camera}}}));
        Modules::poolTerrains = engine.Find("PoolTerrains", true);
        this->pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
        track = engine.Find("MainCamera", true)->GetComponent<TerrainController>();
        this->pool->CallStart();
        for (int i = 0; i < 100 && this->pool->GetPercent() < 1; ++i) engine.Frame(0.02f);
    }

    // Builds the pool and rebuilds the track for the menu, then starts the run.
    void StartRun() {
        Build();
        track->ResetTerrain();
        Modules::statusGame = StatusGame::play;
    }

    void Frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Frame(seconds);
    }

    std::vector<std::string> ShownCodes() const {
        std::vector<std::string> out;
        for (const auto& c : track->listShowTerrain)
            out.push_back(c->GetComponent<TerrainInformation>()->codeTerrain);
        return out;
    }
    std::vector<float> ShownZ() const {
        std::vector<float> out;
        for (const auto& c : track->listShowTerrain) out.push_back(c->transform().position().z);
        return out;
    }
    GameObject* Shown(size_t i) const { return track->listShowTerrain.at(i).Get(); }
    void PlaceShown(size_t i, float z) { Shown(i)->transform().SetPosition({0, 0, z}); }

    CreatePoolTerrains* pool = nullptr;
    TerrainController* track = nullptr;
};

}  // namespace tb::testing
