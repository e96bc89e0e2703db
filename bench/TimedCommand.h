#pragma once
// What the timed commands that launch the game (bench_startup, bench_memory) share: where the game
// is, the drivers it runs with, and a scratch folder for its stores and logs.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tb::bench {

// The game executable beside this program.
inline std::string DefaultGame() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "trundlebolt").string();
}

// The offscreen window and no sound device, unless the environment names drivers (under
// xvfb-run, SDL_VIDEODRIVER=x11).
inline void DefaultDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A fresh folder /tmp/NAME.XXXXXX; "" after a line on stderr when none can be made.
inline std::string ScratchFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    if (mkdtemp(pattern.data())) return pattern;
    std::perror((name + ": cannot make a temporary folder").c_str());
    return "";
}

}  // namespace tb::bench
