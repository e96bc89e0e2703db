// The headless game running a whole scripted run: from the tap to play on the game scene (reached
// through the splash and loading screens, the real track and hero, the tutorial done) through five
// minutes of running with a swipe every 1.5 s (left, right, jump, duck in turn), in frames of
// exactly 1/60 s as the headless runner steps them.
//   BM_MainRun: simulated seconds per wall-clock second (simSecondsPerSecond). Target: at least 500.
// A crash is answered as a bought revival would be, so that the run lasts the five minutes.
// Reported with the score reached and the revivals.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/wiring/WireGame.h"
#include "flow/PageMainGame.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "state/StartUp.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 300;

bool ReachGameScene(tb::Engine& engine) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine.sceneName() != "MainGame" && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    return engine.sceneName() == "MainGame";
}

std::string SwipeScript(double from) {
    static const char* const kMoves[] = {"left", "right", "up", "down"};
    std::string text;
    int n = 0;
    for (double t = from + 1.5; t < from + kRunSeconds; t += 1.5) {
        text += "at " + std::to_string(t) + " swipe " + kMoves[n++ % 4] + "\n";
    }
    return text;
}

void BM_MainRun(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<tb::Engine>(TB_ASSETS_DIR);
        engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        tb::WireGame();
        tb::StartUp::Prepare(*engine);
        tb::UISystem::Install(*engine);
        if (!engine->LoadSceneNow("Splash") || !ReachGameScene(*engine)) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        tb::Modules::gameGuide = "NO";
        std::string error;
        auto script = tb::ParseScript(SwipeScript(engine->time.unscaledTime), "swipes", error);
        engine->AddSystem(
            std::make_unique<tb::ScriptPlayer>(*engine, std::move(*script), tb::ScriptPlayer::Actions{}));
        tb::UISystem::Of(*engine)->Click("TapToPlay");
        state.ResumeTiming();

        const int frames = static_cast<int>(kRunSeconds / kFrame + 0.5);
        int revivals = 0;
        for (int i = 0; i < frames; ++i) {
            engine->Frame(kFrame);
            // Blind swipes crash now and then; the run goes on as after a bought revival.
            if (tb::Modules::statusGame == tb::StatusGame::over) {
                tb::Modules::RebornGame();
                if (tb::HeroController* hero = tb::PageMainGame::Current()->Hero()) hero->ReStart();
                ++revivals;
            }
        }

        state.PauseTiming();
        state.counters["score"] = tb::Modules::scorePlayer;
        state.counters["revivals"] = revivals;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["simSecondsPerSecond"] = benchmark::Counter(
        kRunSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
