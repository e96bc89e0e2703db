// A ten-minute soak: the autopilot (at skill 0.3) plays back-to-back runs from a fresh store, headless in
// this process, in frames of exactly 1/60 s, for 600 s of game time after the game scene is reached.
//   BM_AutoplaySoak: peak resident memory (VmHWM) after 2 and after 10 simulated minutes, in MB,
//   their growth in percent (target: within 10), the error lines logged meanwhile (target: none),
//   and the runs played.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "autoplay/HeadlessGame.h"
#include "bench/BotGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

// A weak bot, so that the ten minutes hold many runs and the pages between them.
tb::AutopilotOptions SeededBot() {
    tb::AutopilotOptions bot;
    bot.seed = 1;
    bot.skill = 0.3f;
    return bot;
}

// Peak resident memory of this process so far, in MB (the kernel's high-water mark).
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

int Frames(double seconds) { return static_cast<int>(seconds / tb::HeadlessGame::kFrame + 0.5); }

void BM_AutoplaySoak(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    for (auto _ : state) {
        const std::string prefs = tb::bench::FreshFolder("tb-soak-");
        auto game = tb::bench::GameAtItsScene(state, prefs, SeededBot());
        if (!game) return;
        const int errorsBefore = tb::Log::ErrorCount();
        game->Frames(Frames(120));
        const double at2 = PeakResidentMB();
        game->Frames(Frames(480));
        const double at10 = PeakResidentMB();
        const tb::Json summary = game->bot().Dump();
        state.counters["peakMB2min"] = at2;
        state.counters["peakMB10min"] = at10;
        state.counters["growthPercent"] = at2 > 0 ? (at10 - at2) / at2 * 100 : 0;
        state.counters["errors"] = tb::Log::ErrorCount() - errorsBefore;
        state.counters["runsPlayed"] = summary["runsPlayed"].get<int>();
        state.counters["pageFallbacks"] = summary["pageFallbacks"].get<int>();
        game.reset();
        std::filesystem::remove_all(prefs);
    }
}
BENCHMARK(BM_AutoplaySoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
