#pragma once
// The hidden offscreen window that the benchmarks of drawn frames share: software GL, no display.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/window/Window.h"

namespace tb::bench {

// The log is quietened for the measured frames. Null, with the benchmark skipped and the reason
// given, when no window opens.
inline std::unique_ptr<Window> OpenOffscreenWindow(benchmark::State& state) {
    Log::SetQuiet(true);
    WindowOptions options;
    options.offscreen = true;
    options.hidden = true;
    std::string error;
    auto window = Window::Open(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

}  // namespace tb::bench
