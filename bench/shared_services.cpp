// The shared services a pick-up calls during a run: a coin sound on the pool of eight players, the
// child search over a hero's skeleton (a bone found deep down, and a name that is not there, which
// walks everything), and a second pick-up of a power-up restarting its timer panel.
// Target: each under 10 µs, so a burst of pick-ups in one physics step costs nothing visible.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Sprite.h"
#include "state/Modules.h"

namespace {

// A rig of about the hero's size: a spine of 12 with 5 limbs of 12 bones each hanging off it.
tb::GameObject* BuildRig(tb::Engine& engine) {
    tb::GameObject* root = engine.CreateObject("Hero");
    tb::GameObject* spine = root;
    for (int i = 0; i < 12; ++i) {
        spine = engine.CreateObject("Spine" + std::to_string(i), spine);
        if (i % 2 == 1 && i < 11) {
            tb::GameObject* limb = spine;
            for (int j = 0; j < 12; ++j)
                limb = engine.CreateObject("Limb" + std::to_string(i) + "_" + std::to_string(j), limb);
        }
    }
    return root;
}

void BM_CoinSound(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    tb::Engine engine(TB_ASSETS_DIR);
    tb::GameObject* pool = engine.CreateObject("Pool");
    tb::Modules::audioSource.clear();
    for (int i = 0; i < 8; ++i)
        tb::Modules::audioSource.emplace_back(
            engine.CreateObject("P" + std::to_string(i), pool)->AddComponent<tb::AudioSource>());
    auto coin = std::make_shared<tb::AudioClip>();
    coin->samples.assign(13230, 0);  // 0.3 s, as the coin clip
    for (auto _ : state) {
        engine.time.time += 0.1;  // every pick-up sounds
        engine.time.unscaledTime += 0.1;
        tb::Modules::PlayAudioClipFree(coin, true);
    }
    tb::Modules::audioSource.clear();
}
BENCHMARK(BM_CoinSound)->Unit(benchmark::kMicrosecond);

void BM_ChildSearch(benchmark::State& state) {
    tb::Engine engine(TB_ASSETS_DIR);
    tb::GameObject* rig = BuildRig(engine);
    const std::string name = state.range(0) ? "Limb9_11" : "NotThere";
    for (auto _ : state) benchmark::DoNotOptimize(tb::Modules::GetChildObject(rig, name));
    state.SetLabel(state.range(0) ? "deep bone" : "missing name");
}
BENCHMARK(BM_ChildSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_TimerPanelRestart(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    tb::Engine engine(TB_ASSETS_DIR);
    engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
    tb::Modules::containMesItems = engine.CreateObject("MesItems");
    tb::Modules::panelShowEatItemsLeft = engine.Template("panelShowEatItemsLeft");
    tb::Modules::panelShowEatItemsRight = engine.Template("panelShowEatItemsRight");
    for (tb::TypeItems kind :
         {tb::TypeItems::sneaker, tb::TypeItems::magnet, tb::TypeItems::xpoint, tb::TypeItems::hoverboard})
        tb::Modules::SetPanelShowItem(kind, tb::Sprite{});
    for (auto _ : state) tb::Modules::SetPanelShowItem(tb::TypeItems::hoverboard, tb::Sprite{});
    tb::Modules::containMesItems = nullptr;
}
BENCHMARK(BM_TimerPanelRestart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
