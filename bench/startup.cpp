// Start-up: the wall time from launching the windowed game to its menu taking taps, on a fresh
// store and then again on the same store. A timed command, not a Google Benchmark: each launch is
// a new process with a real window (SDL_VIDEODRIVER=offscreen unless the environment names a
// driver; under xvfb-run, SDL_VIDEODRIVER=x11).
//
//   bench_startup [--runs N] [--game PATH] [--ready TEXT]
//
// The game runs with --stats and logs "start-up: the menu is interactive" on the frame its menu is
// shown; the time is taken here, when that line arrives, from the moment of the launch. The
// loading screen waits a fixed 1 s before building the pools and 1.2 s after its closing panel; the
// figure that counts is what is left beyond those 2.2 s. Target: at most 0.3 s.
// --ready names another line to wait for and leaves --stats out (a build without the flag: the
// first line the game scene logs).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/TimedCommand.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kLoadingWaits = 1.0 + 1.2;
constexpr double kTarget = 0.3;
constexpr double kGiveUpSeconds = 60;

// Seconds from the launch to the line, or nothing when the game ended or took too long.
std::optional<double> Launch(const std::string& game, const std::string& prefs, const std::string& ready,
                             bool stats) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {game, "--prefs", prefs, "--seconds", "30"};
    if (stats) args.emplace_back("--stats");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const Clock::time_point launched = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_startup: cannot start %s\n", game.c_str());
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::optional<double> seconds;
    std::string pending;
    char buffer[4096];
    while (!seconds) {
        const double waited = std::chrono::duration<double>(Clock::now() - launched).count();
        if (waited > kGiveUpSeconds) break;
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the game ended
        const Clock::time_point arrived = Clock::now();
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.find(ready) != std::string::npos)
            seconds = std::chrono::duration<double>(arrived - launched).count();
        // Only the unfinished last line is kept for the next read.
        if (const size_t end = pending.rfind('\n'); end != std::string::npos) pending.erase(0, end + 1);
    }
    kill(pid, SIGTERM);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string game = tb::bench::DefaultGame();
    std::string ready = "start-up: the menu is interactive";
    bool stats = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::puts(
                "Usage: bench_startup [--runs N] [--game PATH] [--ready TEXT]\n"
                "Launches the windowed game N times (default 5; the first on a fresh store) and prints the\n"
                "wall time from launch to the interactive menu, and that time less the loading screen's\n"
                "fixed waits of 2.2 s (target: at most 0.3 s). --game: the executable (default: trundlebolt\n"
                "beside this program). --ready: wait for this log line instead, and run without --stats.\n"
                "SDL_VIDEODRIVER=offscreen unless the environment sets a driver.");
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_startup: %s needs a value\n", a.c_str());
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--runs") {
            runs = std::atoi(v.c_str());
            if (runs < 1 || runs > 100) {
                std::fprintf(stderr, "bench_startup: --runs needs a whole number from 1 to 100, not '%s'\n",
                             v.c_str());
                return 2;
            }
        } else if (a == "--game") {
            game = v;
        } else if (a == "--ready") {
            ready = v;
            stats = false;
        } else {
            std::fprintf(stderr, "bench_startup: unknown option '%s' (--help lists them)\n", a.c_str());
            return 2;
        }
    }
    tb::bench::DefaultDrivers();
    const std::string folder = tb::bench::ScratchFolder("bench_startup");
    if (folder.empty()) return 1;
    const std::string prefs = std::string(folder) + "/prefs";
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> t = Launch(game, prefs, ready, stats);
        if (!t) {
            std::fprintf(stderr, "bench_startup: launch %d never showed \"%s\" (see %s/trundlebolt.log)\n",
                         i + 1, ready.c_str(), prefs.c_str());
            return 1;
        }
        std::printf("launch %d%s: %.3f s to the interactive menu, %.3f s beyond the waits\n", i + 1,
                    i == 0 ? " (fresh store)" : "", *t, *t - kLoadingWaits);
        times.push_back(*t);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf(
        "median of %d: %.3f s to the interactive menu; beyond the loading screen's waits (%.1f s): %.3f s "
        "(target <= %.1f s)\n",
        runs, median, kLoadingWaits, median - kLoadingWaits, kTarget);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
