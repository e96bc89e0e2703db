/*
 * Captures a run's input together with periodic state checkpoints, and plays such a capture back
 * while comparing the checkpoints. Both classes use the engine's frame count as their clock: the
 * recorder stamps each event with it, and the player releases an event once the count reaches that
 * stamp. The recorder is the input layer's observer for its whole lifetime, and the player keeps
 * live input shut for its own, so the engine must outlive either object.
 */
#include "platform/automation/ReplayRecorder.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"

namespace tb {
namespace {

std::string ClickFailure(const Engine& engine) {
    const UISystem* ui = UISystem::Of(engine);
    return ui ? ui->lastClickFailure() : "the game has no interface to press it in";
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, Replay start, std::string file)
    : engine_(engine), replay_(std::move(start)), file_(std::move(file)) {
    // Whatever lists `start` brings along are dropped before the observer is set, so the recording
    // holds only what arrives from here on.
    replay_.events.clear();
    replay_.checkpoints.clear();
    engine_.input().SetObserver(this);
}

ReplayRecorder::~ReplayRecorder() { engine_.input().SetObserver(nullptr); }

void ReplayRecorder::Render() {
    // Adding 1 counts the current frame too, so checkpoints fall on frames 59, 119 and 179.
    if ((engine_.time.frameCount + 1) % kReplayCheckpointFrames != 0) return;
    replay_.checkpoints.push_back(TakeCheckpoint(engine_));
    if (file_.empty()) return;
    replay_.frames = engine_.time.frameCount + 1;
    std::string error;
    // The write stands first in the condition, so each checkpoint tries again even after a failure
    // was logged.
    if (!WriteReplayFile(replay_, file_, error) && !writeFailed_) {
        writeFailed_ = true;  // once: the disk stays full or the folder gone for a while
        Log::Error("replay: " + error);
    }
}

void ReplayRecorder::OnTouch(int fingerId, TouchPhase phase, Vec2 position) {
    ReplayEvent e;
    e.frame = engine_.time.frameCount;
    e.kind = ReplayEvent::Kind::touch;
    e.finger = fingerId;
    e.phase = phase;
    e.position = position;
    replay_.events.push_back(e);
}

void ReplayRecorder::OnKey(Key key, bool down) {
    ReplayEvent e;
    e.frame = engine_.time.frameCount;
    e.kind = ReplayEvent::Kind::key;
    e.key = key;
    e.down = down;
    replay_.events.push_back(e);
}

void ReplayRecorder::OnClick(const std::string& name) {
    ReplayEvent e;
    e.frame = engine_.time.frameCount;
    e.kind = ReplayEvent::Kind::click;
    e.name = name;
    replay_.events.push_back(std::move(e));
}

void ReplayRecorder::OnAction(const std::string& name) {
    ReplayEvent e;
    e.frame = engine_.time.frameCount;
    e.kind = ReplayEvent::Kind::action;
    e.name = name;
    replay_.events.push_back(std::move(e));
}

const Replay& ReplayRecorder::Finish() {
    // No 1 is added as in Render: this suits a call between frames, when the count has already
    // moved past the last one run.
    replay_.frames = engine_.time.frameCount;
    return replay_;
}

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, std::function<bool(const std::string&)> action)
    : engine_(engine), replay_(std::move(replay)), action_(std::move(action)) {
    engine_.input().ShutLiveInput(true);
}

ReplayPlayer::~ReplayPlayer() { engine_.input().ShutLiveInput(false); }

int64_t ReplayPlayer::framesPlayed() const { return std::min(engine_.time.frameCount, replay_.frames); }

bool ReplayPlayer::finished() const { return diverged() || engine_.time.frameCount >= replay_.frames; }

void ReplayPlayer::PollInput() {
    const int64_t frame = engine_.time.frameCount;
    // A window of another size than the recorded screen gets the same points of the screen.
    const float sx = static_cast<float>(engine_.screen.width) / static_cast<float>(replay_.screenWidth);
    // A 480x800 recording played in a 960x1600 window has both factors 2, so a touch at (100, 300)
    // lands at (200, 600).
    const float sy = static_cast<float>(engine_.screen.height) / static_cast<float>(replay_.screenHeight);
    InputState& in = engine_.input();
    // Events are in recorded order, so one cursor is enough. An event whose frame has already
    // passed still goes in, late, instead of blocking the ones after it.
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame) {
        // The cursor moves on before the event is played, so a click or action that fails is
        // logged and not tried again.
        const ReplayEvent& e = replay_.events[nextEvent_++];
        switch (e.kind) {
            case ReplayEvent::Kind::touch:
                in.QueueReplayedTouch(
                    e.finger, e.phase,
                    sx == 1.0f && sy == 1.0f ? e.position : Vec2{e.position.x * sx, e.position.y * sy});
                break;
            case ReplayEvent::Kind::key:
                in.QueueReplayedKey(e.key, e.down);
                break;
            case ReplayEvent::Kind::click:
                if (!engine_.clickHandler || !engine_.clickHandler(e.name))
                    Log::Warning("replay: frame " + std::to_string(frame) + ": click " + e.name + ": " +
                                 ClickFailure(engine_));
                break;
            case ReplayEvent::Kind::action:
                if (!action_ || !action_(e.name))
                    Log::Warning("replay: frame " + std::to_string(frame) + ": no action named '" + e.name +
                                 "'");
                break;
        }
    }
}

void ReplayPlayer::Render() {
    if (diverged()) return;
    const int64_t frame = engine_.time.frameCount;
    while (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame < frame)
        ++nextCheckpoint_;  // taken at frames this run never ends (a recording cut mid-frame)
    if (nextCheckpoint_ >= replay_.checkpoints.size() || replay_.checkpoints[nextCheckpoint_].frame != frame)
        return;
    const ReplayCheckpoint& recorded = replay_.checkpoints[nextCheckpoint_++];
    const ReplayCheckpoint now = TakeCheckpoint(engine_);
    const std::string parts = DifferingParts(recorded, now);
    if (parts.empty()) {
        ++matched_;
        return;
    }
    char seconds[32];
    // Frames count from 0, so frame 119 ends after 120 frames and prints as 2.00.
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(frame + 1) / 60.0);
    // Text here is what makes diverged() true: finished() then reports the end and Render compares
    // nothing more.
    divergence_ = "frame " + std::to_string(frame) + " (" + seconds +
                  " s): the run differs from the recording in " + parts;
}

}  // namespace tb
