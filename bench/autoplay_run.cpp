// The autopilot playing a fresh store for five minutes of game time, headless in this process, in
// frames of exactly 1/60 s: from the menu of the game scene (reached untimed through the splash and
// loading screens) through the tutorial, run after run, with its look at the track every 0.05 s.
//   BM_AutoplayRun: simulated seconds per wall-clock second (simSecondsPerSecond). Target: at
//   least 1,500. Reported with the runs played, the score and distance of all of them, the crashes
//   and the error lines logged.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "autoplay/HeadlessGame.h"
#include "bench/BotGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

tb::AutopilotOptions SeededBot() {
    tb::AutopilotOptions bot;
    bot.seed = 1;
    return bot;
}

constexpr double kRunSeconds = 300;

void BM_AutoplayRun(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string prefs = tb::bench::FreshFolder("tb-autoplay-");
        auto game = tb::bench::GameAtItsScene(state, prefs, SeededBot());
        if (!game) return;
        const int errorsBefore = tb::Log::ErrorCount();
        state.ResumeTiming();

        game->Frames(static_cast<int>(kRunSeconds / tb::HeadlessGame::kFrame + 0.5));

        state.PauseTiming();
        const tb::Json summary = game->bot().Dump();
        state.counters["runsPlayed"] = summary["runsPlayed"].get<int>();
        state.counters["score"] = summary["totals"]["score"].get<double>();
        state.counters["distance"] = summary["totals"]["distance"].get<double>();
        int crashes = 0;
        for (const auto& [kind, n] : summary["totals"]["crashes"].items()) crashes += n.get<int>();
        state.counters["crashes"] = crashes;
        state.counters["errors"] = tb::Log::ErrorCount() - errorsBefore;
        game.reset();
        std::filesystem::remove_all(prefs);
        state.ResumeTiming();
    }
    state.counters["simSecondsPerSecond"] = benchmark::Counter(
        kRunSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
