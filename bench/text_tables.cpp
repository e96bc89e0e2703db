// Reading and composing the text tables of all eleven languages at start-up.
// Target: under 20 ms, a small part of the loading scene's wait.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "text/AllLanguages.h"

static void BM_LoadTextTables(benchmark::State& state) {
    for (auto _ : state) {
        const bool clean = tb::AllLanguages::Load(std::string(TB_ASSETS_DIR) + "/texts", 300);
        if (!clean) state.SkipWithError("the text tables did not load cleanly");
    }
}
BENCHMARK(BM_LoadTextTables)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
