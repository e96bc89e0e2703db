#pragma once
// The set-up both autopilot benchmarks share: a fresh store in a folder of its own and the whole
// game brought up to its game scene, untimed by the caller.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "autoplay/HeadlessGame.h"

namespace tb::bench {

// A fresh, empty folder under the system's temporary one; the caller removes it.
inline std::string FreshFolder(const std::string& prefix) {
    std::random_device device;
    auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(device()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The game on a fresh store in `prefs`, at its game scene; null, with the benchmark skipped, when
// the scene never came.
inline std::unique_ptr<HeadlessGame> GameAtItsScene(benchmark::State& state, const std::string& prefs,
                                                    const AutopilotOptions& bot) {
    auto game = std::make_unique<HeadlessGame>(TB_ASSETS_DIR, TB_GENERATED_ASSETS_DIR, prefs, bot);
    if (game->ReachGameScene()) return game;
    state.SkipWithError("the game scene did not load");
    return nullptr;
}

}  // namespace tb::bench
