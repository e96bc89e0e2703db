#pragma once
// Recording and playing back replays (Replay.h) in the frame loop.
//
// The recorder watches the input layer, so it keeps whatever played (the window, a script, the
// autopilot), each event at its frame, and takes a checkpoint at the end of every 60th frame. The
// player shuts live input and feeds the recorded events back in the input phase of their frames,
// then checks each checkpoint at the end of its frame; it stops at the first that differs.

#include <functional>
#include <string>

#include "platform/automation/Replay.h"
#include "platform/engine/EngineSystem.h"

namespace tb {

class ReplayRecorder : public EngineSystem, public InputObserver {
public:
    // `start`: the header of the recording (version, digest, seed, screen, saved data). With a
    // `file`, the recording so far is written there after every checkpoint, so a game that dies
    // leaves the replay of all but its last second.
    ReplayRecorder(Engine& engine, Replay start, std::string file = "");
    ~ReplayRecorder() override;

    void Render() override;
    void OnTouch(int fingerId, TouchPhase phase, Vec2 position) override;
    void OnKey(Key key, bool down) override;
    void OnClick(const std::string& name) override;
    // A step the autopilot takes without the input, where the game has no button for it yet.
    void OnAction(const std::string& name);

    // The recording so far, ending with the frames run.
    const Replay& Finish();
    const Replay& replay() const { return replay_; }

private:
    Engine& engine_;
    Replay replay_;
    std::string file_;
    bool writeFailed_ = false;
};

class ReplayPlayer : public EngineSystem {
public:
    // `action` performs a recorded action by name; false when it knows none of that name.
    ReplayPlayer(Engine& engine, Replay replay, std::function<bool(const std::string&)> action = {});
    ~ReplayPlayer() override;

    void PollInput() override;
    void Render() override;

    bool finished() const;
    // The frames played so far (the replay's own count once it has ended).
    int64_t framesPlayed() const;
    bool diverged() const { return !divergence_.empty(); }
    // "frame N (T s): ... differs in hero, score"; empty while every checkpoint matched.
    const std::string& divergence() const { return divergence_; }
    size_t checkpointsMatched() const { return matched_; }
    const Replay& replay() const { return replay_; }

private:
    Engine& engine_;
    Replay replay_;
    std::function<bool(const std::string&)> action_;
    size_t nextEvent_ = 0;
    size_t nextCheckpoint_ = 0;
    size_t matched_ = 0;
    std::string divergence_;
};

}  // namespace tb
