#pragma once
// What the game executable measures of itself: the state dump's `render` section (draw calls and
// triangles of the last frame drawn, frame-time percentiles of the last frames) in every run, and
// with --stats an overlay of the same in the window's corner and a log line with the time from
// launch to the interactive menu (bench/startup.cpp reads it).

#include <chrono>
#include <string>

#include "platform/scene/Handle.h"
#include "platform/window/FrameTimes.h"

namespace tb {

class Engine;
class RenderSystem;
class Text;

class GameStats {
public:
    using Clock = std::chrono::steady_clock;

    // Adds the dump section; `overlay` shows the read-out over the game. `launched` is when the
    // process began its work.
    GameStats(Engine& engine, RenderSystem* renderer, bool overlay, Clock::time_point launched);

    // The frame's cost in seconds, noted once it is on the screen.
    void NoteFrame(double seconds);
    const FrameTimes& frameTimes() const { return times_; }

    // The line logged once the menu takes taps.
    static constexpr const char* kInteractiveLine = "start-up: the menu is interactive";

private:
    void WatchStartUp();
    void ShowOverlay();

    Engine& engine_;
    RenderSystem* renderer_;
    bool overlay_;
    Clock::time_point launched_;
    bool interactive_ = false;
    FrameTimes times_;
    Handle<Text> label_;
    Clock::time_point shownAt_{};
};

}  // namespace tb
