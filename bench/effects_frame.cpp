// One drawn frame of the game scene as it ships, during a run, at 480 × 800 under software GL
// (llvmpipe, offscreen), with the effects on High: the curved world, the fog, the turning sky with
// its clouds, the painted city, the hero's shadow, the blinking fence lights and the turning halos,
// and every few frames a coin pick-up's sparks, an item's confetti and the board's wall sparks.
// BM_EffectsHigh against BM_EffectsLow (the low level, its particle counts lowered and the sky
// still) and BM_EffectsOff (the same run drawn flat under a plain sky, no pick-up effects played),
// to show what the effects cost. Target: 60 frames per second or more on High.
//
// Software GL shares the machine's cores with whatever else runs; LP_NUM_THREADS=0 rasterises on
// the main thread, so that the CPU time is the whole frame's work whatever the load.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/wiring/WireGame.h"
#include "bench/OffscreenWindow.h"
#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/InterfaceRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/PlaySparksSkis.h"
#include "state/Modules.h"
#include "state/StartUp.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool ReachGameScene(tb::Engine& engine) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine.sceneName() != "MainGame" && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    return engine.sceneName() == "MainGame";
}

void EffectsFrames(benchmark::State& state, int reducedEffect, bool effects = true) {
    auto window = tb::bench::OpenOffscreenWindow(state);
    if (!window) return;
    {
        auto engine = std::make_unique<tb::Engine>(TB_ASSETS_DIR);
        engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        engine->screen.width = 480;
        engine->screen.height = 800;
        window->DrawableSize(engine->screen.width, engine->screen.height);
        auto* renderer = engine->AddSystem(std::make_unique<tb::RenderSystem>(*engine));
        tb::WireGame();
        tb::StartUp::Prepare(*engine);
        tb::UISystem::Install(*engine);
        tb::InterfaceRenderer::Install(*engine, *renderer);
        if (!engine->LoadSceneNow("Splash") || !ReachGameScene(*engine)) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        tb::Modules::gameGuide = "NO";
        tb::Modules::reducedEffect = reducedEffect;
        tb::Modules::curvedWorld = 1;
        tb::Modules::totalSkis = 3;
        tb::UISystem::Of(*engine)->Click("TapToPlay");
        for (int i = 0; i < 240; ++i) engine->Frame(kFrame);
        tb::HeroController* hero = tb::PageMainGame::Current()->Hero();
        if (!hero || tb::Modules::statusGame != tb::StatusGame::play) {
            state.SkipWithError("no run under way");
            return;
        }
        hero->UseSkis();
        auto* pools = tb::Modules::poolOthers
                          ? tb::Modules::poolOthers->GetComponent<tb::HighItemsController>()
                          : nullptr;

        // The frames drawn so far may still be queued in the driver: the first measured frame must
        // not wait for them.
        glFinish();
        int frame = 0, drawCalls = 0, triangles = 0;
        for (auto _ : state) {
            // The hero never crashes here: the bench measures drawing, not the run's rules.
            if (tb::Modules::statusGame == tb::StatusGame::over) {
                tb::Modules::RebornGame();
                hero->ReStart();
            }
            const tb::Vec3 at = hero->transform().position() + tb::Vec3{0, 1, 1};
            if (pools && frame % 6 == 0) pools->PlayEffectEatCoins(at);
            if (pools && frame % 45 == 0) pools->PlayEffectEatItems(at);
            if (effects && frame % 40 == 0) {
                if (tb::GameObject* board = hero->skisNow.Get()) {
                    if (auto* sparks = board->GetComponent<tb::PlaySparksSkis>())
                        sparks->PlayParticle(frame % 80 == 0);
                }
            }
            engine->Frame(kFrame);
            glFinish();
            ++frame;
            drawCalls += renderer->stats().drawCalls;
            triangles += renderer->stats().triangles;
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = frame ? drawCalls / frame : 0;
        state.counters["triangles"] = frame ? triangles / frame : 0;
        engine.reset();
    }
    tb::Log::SetQuiet(false);
}

}  // namespace

static void BM_EffectsHigh(benchmark::State& state) { EffectsFrames(state, 0); }
static void BM_EffectsLow(benchmark::State& state) { EffectsFrames(state, 2); }
static void BM_EffectsOff(benchmark::State& state) { EffectsFrames(state, 2, false); }
BENCHMARK(BM_EffectsHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_EffectsLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_EffectsOff)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
