// Resident memory of the windowed game: the peak of a session in which the autopilot plays runs,
// beside the floor, the same executable showing a small interface scene with the same libraries,
// window, GL driver and sound. A timed command, not a Google Benchmark: each figure is a process
// of its own (SDL_VIDEODRIVER=offscreen unless the environment names a driver; under xvfb-run,
// SDL_VIDEODRIVER=x11).
//
//   bench_memory [--runs N] [--seconds S] [--game PATH]
//
// The peak is the kernel's (the child's maximum resident set, as /usr/bin/time -v shows it); the
// split into library files mapped and the process's own memory is the largest seen while polling
// /proc every 50 ms. Target: at most 150 MB at the peak.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/TimedCommand.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kTargetMb = 150;
constexpr const char* kFloorScene = "test/CountUpAndDown";

struct Figures {
    double peakMb = 0;   // the kernel's maximum resident set
    double filesMb = 0;  // largest resident share of mapped files (libraries, fonts)
    double ownMb = 0;    // largest resident share of the process's own memory (heap, driver)
};

// A field of /proc/PID/status in kB, or -1.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

std::optional<Figures> Launch(const std::string& game, const std::vector<std::string>& extra,
                              const std::string& prefs) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {game, "--prefs", prefs};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_memory: cannot start %s\n", game.c_str());
        return std::nullopt;
    }
    Figures f;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        f.filesMb = std::max(f.filesMb, StatusKb(pid, "RssFile") / 1024.0);
        f.ownMb = std::max(f.ownMb, (StatusKb(pid, "RssAnon") + StatusKb(pid, "RssShmem")) / 1024.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_memory: %s ended with status %d (see %s/trundlebolt.log)\n", game.c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, prefs.c_str());
        return std::nullopt;
    }
    f.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return f;
}

Figures Median(std::vector<Figures> all) {
    auto middle = [&](double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : all) v.push_back(f.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {middle(&Figures::peakMb), middle(&Figures::filesMb), middle(&Figures::ownMb)};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    int seconds = 60;
    std::string game = tb::bench::DefaultGame();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::puts(
                "Usage: bench_memory [--runs N] [--seconds S] [--game PATH]\n"
                "Runs the windowed game N times (default 3) for S seconds of game time (default 60) with\n"
                "the autopilot playing, and prints the median peak resident memory (target: at most 150 MB)\n"
                "with its split into mapped library files and the process's own memory; then the floor:\n"
                "the same executable showing a small interface scene for 3 s. --game: the executable\n"
                "(default: trundlebolt beside this program). SDL_VIDEODRIVER=offscreen unless the\n"
                "environment sets a driver.");
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_memory: %s needs a value\n", a.c_str());
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--runs" || a == "--seconds") {
            const int n = std::atoi(v.c_str());
            if (n < 1 || n > 3600) {
                std::fprintf(stderr, "bench_memory: %s needs a whole number from 1 to 3600, not '%s'\n",
                             a.c_str(), v.c_str());
                return 2;
            }
            (a == "--runs" ? runs : seconds) = n;
        } else if (a == "--game") {
            game = v;
        } else {
            std::fprintf(stderr, "bench_memory: unknown option '%s' (--help lists them)\n", a.c_str());
            return 2;
        }
    }
    tb::bench::DefaultDrivers();
    const std::string folder = tb::bench::ScratchFolder("bench_memory");
    if (folder.empty()) return 1;
    auto measure = [&](const char* what, const std::vector<std::string>& extra) -> std::optional<Figures> {
        std::vector<Figures> all;
        for (int i = 0; i < runs; ++i) {
            const std::string prefs = std::string(folder) + "/" + what + std::to_string(i);
            const std::optional<Figures> f = Launch(game, extra, prefs);
            if (!f) return std::nullopt;
            std::printf("%s %d: peak %.1f MB (files %.1f MB, own %.1f MB)\n", what, i + 1, f->peakMb,
                        f->filesMb, f->ownMb);
            all.push_back(*f);
        }
        return Median(all);
    };
    const std::optional<Figures> played =
        measure("run", {"--autoplay", "--seconds", std::to_string(seconds), "--seed", "7"});
    const std::optional<Figures> floor = measure("floor", {"--scene", kFloorScene, "--seconds", "3"});
    std::error_code ec;
    if (!played || !floor) {
        std::fprintf(stderr, "bench_memory: the logs are kept in %s\n", folder.c_str());
        return 1;
    }
    fs::remove_all(folder, ec);
    std::printf(
        "median of %d: peak resident memory of a %d s windowed session %.1f MB (files %.1f, own %.1f; target "
        "<= "
        "%.0f MB); floor (a small interface scene, same libraries and driver) %.1f MB (files %.1f, own "
        "%.1f)\n",
        runs, seconds, played->peakMb, played->filesMb, played->ownMb, kTargetMb, floor->peakMb,
        floor->filesMb, floor->ownMb);
    return 0;
}
