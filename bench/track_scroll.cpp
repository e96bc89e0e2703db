// One frame of the track at the run's top speed, with the game's own level data: the pool built
// from track/Scenes.json and the game scene's track with its chunks on screen, recycling as it goes.
//   BM_TrackScroll: the track's own frame work (moving the chunks, recycling one when due and laying
//                   the next one down, the score). Target: under 10 µs.
//   BM_TrackFrame:  a whole headless engine frame of that world: the spread re-arming, the physics
//                   step with every chunk collider following its chunk, and the scrolling.
//                   Target: under 1 ms, a sixteenth of a 60 fps frame.
// Reported with the chunks, objects and colliders on screen.

#include <benchmark/benchmark.h>

#include "app/wiring/WireGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "run/CreatePoolTerrains.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace {

class RunWorld {
public:
    RunWorld() : engine_(TB_ASSETS_DIR) {
        tb::Log::SetQuiet(true);
        tb::WireGame();
        engine_.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        engine_.LoadSceneFromJson("Loading",
                                  tb::Json::parse(R"({"objects": [{"name": "PoolTerrains", "survives": true,
            "components": [{"type": "CreatePoolTerrains", "fileScenes": "track/Scenes.json"}]}]})"));
        tb::Modules::poolTerrains = engine_.Find("PoolTerrains");
        auto* pool = tb::Modules::poolTerrains->GetComponent<tb::CreatePoolTerrains>();
        pool->CallStart();
        while (pool->GetPercent() < 1) engine_.Frame(0.02f);
        engine_.LoadSceneNow("MainGame");
        track_ = engine_.FindWithTag("MainCamera")->GetComponent<tb::TerrainController>();
        tb::Modules::gameGuide = "NO";
        tb::Modules::indexTypeTerrain = 0;
        tb::Modules::indexRunTerrain = 0;
        track_->ResetTerrain();
        track_->CancelInvoke("UpdateSpeedMap");
        tb::Modules::statusGame = tb::StatusGame::play;
        tb::Modules::speedGame = tb::Modules::maxSpeedGame;
        for (int i = 0; i < 60; ++i) engine_.Frame(1.0f / 60.0f);
    }

    tb::Engine& engine() { return engine_; }
    tb::TerrainController& track() { return *track_; }

    void Count(benchmark::State& state) const {
        double objects = 0, colliders = 0;
        for (const auto& chunk : track_->listShowTerrain) {
            std::vector<tb::GameObject*> stack{chunk.Get()};
            while (!stack.empty()) {
                tb::GameObject* o = stack.back();
                stack.pop_back();
                if (!o->activeInHierarchy()) continue;
                objects += 1;
                colliders += static_cast<double>(o->GetComponents<tb::Collider>().size());
                for (tb::GameObject* c : o->children()) stack.push_back(c);
            }
        }
        state.counters["chunks"] = static_cast<double>(track_->listShowTerrain.size());
        state.counters["objects"] = objects;
        state.counters["colliders"] = colliders;
    }

private:
    tb::Engine engine_;
    tb::TerrainController* track_ = nullptr;
};

}  // namespace

static void BM_TrackScroll(benchmark::State& state) {
    RunWorld world;
    for (auto _ : state) world.track().LateUpdate();
    world.Count(state);
}
BENCHMARK(BM_TrackScroll)->Unit(benchmark::kMicrosecond);

static void BM_TrackFrame(benchmark::State& state) {
    RunWorld world;
    for (auto _ : state) world.engine().Frame(1.0f / 60.0f);
    world.Count(state);
}
BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
