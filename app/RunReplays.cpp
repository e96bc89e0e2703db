#include "app/RunReplays.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/automation/ReplayRecorder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "social/PageAchievement.h"
#include "state/Modules.h"

extern char** environ;

namespace tb {
namespace {

// The watched part starts a little before the tap that began the run, so its start is seen.
constexpr int64_t kLeadInFrames = 30;

std::string SelfExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace

RunReplays::RunReplays(Engine& engine, ReplayRecorder& recorder, std::string folder,
                       std::vector<std::string> watchArguments)
    : engine_(engine),
      recorder_(recorder),
      folder_(std::move(folder)),
      watchArguments_(std::move(watchArguments)),
      headless_(std::find(watchArguments_.begin(), watchArguments_.end(), "--headless") !=
                watchArguments_.end()) {
    PageAchievement::hooks().canWatchLastRun = [this] { return lastRunKept(); };
    PageAchievement::hooks().watchLastRun = [this] { return WatchLastRun(); };
}

RunReplays::~RunReplays() {
    PageAchievement::hooks() = {};
    if (watcher_ <= 0) return;
    // A window closed by the player takes the replay it started with it; a headless game is
    // automation, which waits for the replay it asked for.
    if (!headless_) kill(watcher_, SIGTERM);
    Reap(true);
}

void RunReplays::Reap(bool wait) {
    int status = 0;
    const pid_t done = waitpid(watcher_, &status, wait ? 0 : WNOHANG);
    if (done != watcher_ && done >= 0) return;
    const int code = done == watcher_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0)
        Log::Info("replay: the last run was watched");
    else
        Log::Warning("replay: watching the last run stopped with status " + std::to_string(code) + " (" +
                     folder_ + "/watch.log says why)");
    watcher_ = -1;
    engine_.input().ShutLiveInput(false);
}

void RunReplays::Render() {
    if (watcher_ > 0) Reap(false);
    const auto status = static_cast<int>(Modules::statusGame);
    if (Modules::statusGame == StatusGame::start && previousStatus_ != status) {
        runStart_ = engine_.time.frameCount;
        booked_ = false;
    }
    previousStatus_ = status;
    if (Modules::runEndBooked && !booked_) {
        booked_ = true;
        KeepRun(static_cast<int64_t>(std::max(0.0, std::floor(static_cast<double>(Modules::scorePlayer)))));
    }
}

void RunReplays::KeepRun(int64_t score) {
    Replay run = recorder_.replay();
    // Up to the end of this frame, in which the run was booked.
    run.frames = engine_.time.frameCount + 1;
    run.watchFrom = runStart_ >= 0 ? std::max<int64_t>(runStart_ - kLeadInFrames, 0) : 0;
    run.runScore = score;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    lastKept_ = !ec && WriteReplayFile(run, lastFile(), error);
    if (!lastKept_) {
        Log::Error("replay: the run's replay is not kept: " + (ec ? folder_ + ": " + ec.message() : error));
        return;
    }
    std::string bestError;
    const std::optional<Replay> best = ReadReplayFile(bestFile(), bestError);
    if (best && best->runScore >= score) return;
    if (!best && std::filesystem::exists(bestFile(), ec))
        Log::Warning("replay: the kept best run is replaced, it cannot be read: " + bestError);
    if (!WriteReplayFile(run, bestFile(), error))
        Log::Error("replay: the best run's replay is not kept: " + error);
}

bool RunReplays::WatchLastRun() {
    if (watching()) return true;
    if (!lastKept_) return false;
    const std::string self = SelfExecutable();
    if (self.empty()) {
        Log::Error("replay: cannot find the game's own executable to play the replay");
        return false;
    }
    std::vector<std::string> arguments = {self, "--replay", lastFile(), "--log", folder_ + "/watch.log"};
    arguments.insert(arguments.end(), watchArguments_.begin(), watchArguments_.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        Log::Error("replay: cannot start " + self + " to play " + lastFile() + ": " + std::strerror(failed));
        return false;
    }
    watcher_ = child;
    // The replay's window is in front and this game waits behind it: what the player does meanwhile
    // is for that window. Let go first, so that no touch or key stays down here until it closes.
    InputState& input = engine_.input();
    for (const Touch& t : input.touches()) {
        if (t.phase != TouchPhase::ended) input.QueueReplayedTouch(t.fingerId, TouchPhase::ended, t.position);
    }
    for (int k = static_cast<int>(Key::none) + 1; k <= static_cast<int>(Key::z); ++k) {
        if (input.GetKey(static_cast<Key>(k))) input.QueueReplayedKey(static_cast<Key>(k), false);
    }
    input.ShutLiveInput(true);
    Log::Info("replay: watching " + lastFile());
    return true;
}

}  // namespace tb
