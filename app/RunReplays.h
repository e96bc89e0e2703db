#pragma once
// The replays the game keeps of its runs, and "Watch again".
//
// Only a session played from start-up repeats frame for frame (the track's pools, the physics
// world and the model carry over from run to run), so the game records every session in memory
// from its start, and when a run ends it writes the recording up to then, marked with the frame
// that run began at, as `last.replay` in the replays folder; a run that scored more than the one
// in `best.replay` replaces that too. Watching plays `last.replay` in a game process of its own,
// which plays the frames before the run unseen, shows the run and exits at its end, back to this
// game on the run-end page. The replay plays on a copy of the recorded saved data, so watching
// never changes the player's.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;
class ReplayRecorder;

class RunReplays : public EngineSystem {
public:
    // `folder`: where last.replay and best.replay go. `watchArguments`: what the watching process is
    // started with after `--replay FILE` (the assets folder, --headless).
    RunReplays(Engine& engine, ReplayRecorder& recorder, std::string folder,
               std::vector<std::string> watchArguments);
    ~RunReplays() override;

    void Render() override;

    std::string lastFile() const { return folder_ + "/last.replay"; }
    std::string bestFile() const { return folder_ + "/best.replay"; }
    // Whether the run that ended last has its replay written.
    bool lastRunKept() const { return lastKept_; }
    // Starts watching the last run; false when there is none or it cannot start. A second call
    // while one plays does nothing and says true.
    bool WatchLastRun();
    bool watching() const { return watcher_ > 0; }

private:
    void KeepRun(int64_t score);
    // Takes the watching process's end if it has ended (or, with `wait`, once it has).
    void Reap(bool wait);

    Engine& engine_;
    ReplayRecorder& recorder_;
    std::string folder_;
    std::vector<std::string> watchArguments_;
    bool headless_;
    int previousStatus_ = -1;
    int64_t runStart_ = -1;  // the frame the run under way began at
    bool booked_ = false;    // the run under way has ended and been kept
    bool lastKept_ = false;
    pid_t watcher_ = -1;
};

}  // namespace tb
