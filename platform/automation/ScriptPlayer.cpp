/*
 * Runs script commands when unscaled game time reaches them and turns them into queued input,
 * clicks or callbacks. Taps, drags and swipes all become entries in one list of moving fingers,
 * which each PollInput advances, queueing one touch per entry until it ends. The script must come
 * sorted and checked from ParseScript, since the cursor only moves forward and arguments are
 * indexed directly.
 */
#include "platform/automation/ScriptPlayer.h"

#include <algorithm>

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

ScriptPlayer::ScriptPlayer(Engine& engine, Script script, Actions actions)
    : engine_(engine), script_(std::move(script)), actions_(std::move(actions)) {}

double ScriptPlayer::endTime() const {
    double end = 0;
    for (const auto& c : script_.commands) {
        double t = c.at;
        // A drag at 2 lasting 1.5 ends at 3.5. A tap adds nothing, though its release comes a
        // frame later.
        if (c.verb == "drag") t += c.numbers[4];
        if (c.verb == "swipe") t += kSwipeSeconds;
        end = std::max(end, t);
    }
    return end;
}

Vec2 ScriptPlayer::ToScreen(Vec2 reference) const {
    // On a 960x1600 screen both factors are 2, so reference (120, 200) becomes (240, 1200).
    float sx = static_cast<float>(engine_.screen.width) / 480.0f;
    float sy = static_cast<float>(engine_.screen.height) / 800.0f;
    // Script coordinates have their origin at the top left; the input state's is the bottom left.
    return {reference.x * sx, static_cast<float>(engine_.screen.height) - reference.y * sy};
}

void ScriptPlayer::PollInput() {
    double now = engine_.time.unscaledTime;
    // The small margin lets a command at 2 run when the clock has come to 1.9999999999 through
    // rounding.
    while (next_ < script_.commands.size() && script_.commands[next_].at <= now + 1e-9) {
        Run(script_.commands[next_++], now);
    }
    // This follows the commands, so a finger added this frame is also pressed this frame.
    AdvanceDrags(now);
}

void ScriptPlayer::Run(const ScriptCommand& cmd, double now) {
    const auto& n = cmd.numbers;
    if (cmd.verb == "tap") {
        // A tap is a drag of no length and no time: pressed in this frame, released in the next.
        // Each gesture takes a fresh finger number, so overlapping ones stay apart.
        drags_.push_back({nextFinger_++, {n[0], n[1]}, {n[0], n[1]}, now, 0});
    } else if (cmd.verb == "drag") {
        drags_.push_back({nextFinger_++, {n[0], n[1]}, {n[2], n[3]}, now, n[4]});
    } else if (cmd.verb == "swipe") {
        // The centre of the 480x800 reference screen; y grows downwards, so a swipe up ends at
        // (240, 250).
        Vec2 from{240, 400};
        Vec2 d{};
        if (cmd.args[0] == "left") d = {-kSwipeDistance, 0};
        if (cmd.args[0] == "right") d = {kSwipeDistance, 0};
        if (cmd.args[0] == "up") d = {0, -kSwipeDistance};
        if (cmd.args[0] == "down") d = {0, kSwipeDistance};
        drags_.push_back({nextFinger_++, from, from + d, now, kSwipeSeconds});
    } else if (cmd.verb == "key") {
        Key k = KeyFromName(cmd.args[0]);
        // As on the desktop: Backspace deletes only while a text field is typed into.
        if (k == Key::backspace && !engine_.input().textEntry()) k = Key::back;
        engine_.input().QueueKey(k, true);
        engine_.input().QueueKey(k, false);
    } else if (cmd.verb == "click") {
        if (!engine_.clickHandler) {
            Log::Error("script line " + std::to_string(cmd.line) + ": click " + cmd.args[0] +
                       ": the game has no interface to press it in");
        } else if (!engine_.clickHandler(cmd.args[0])) {
            Log::Error("script line " + std::to_string(cmd.line) + ": click " + cmd.args[0] + ": " +
                       ClickFailure(engine_));
        }
    } else if (cmd.verb == "dump") {
        if (actions_.dump) actions_.dump(cmd.args[0]);
    } else if (cmd.verb == "screenshot") {
        if (actions_.screenshot)
            actions_.screenshot(cmd.args[0]);
        else
            Log::Error("script line " + std::to_string(cmd.line) + ": screenshots need a renderer");
    } else if (cmd.verb == "quit") {
        if (actions_.quit) actions_.quit();
    }
}

void ScriptPlayer::AdvanceDrags(double now) {
    InputState& in = engine_.input();
    for (Drag& d : drags_) {
        if (!d.began) {
            in.QueueTouch(d.finger, TouchPhase::began, ToScreen(d.from));
            d.began = true;
            continue;
        }
        // A drag started at 1 with 0.5 seconds is halfway, p = 0.5, when now is 1.25. Zero seconds
        // skips the division.
        float p = d.seconds <= 0 ? 1.0f : static_cast<float>((now - d.start) / d.seconds);
        p = std::min(p, 1.0f);
        Vec2 at = d.from + (d.to - d.from) * p;
        in.QueueTouch(d.finger, p >= 1.0f ? TouchPhase::ended : TouchPhase::moved, ToScreen(at));
        // A negative time marks the entry for removal after the loop, as erasing here would upset
        // the iteration; parsed durations are 0 or more.
        if (p >= 1.0f) d.seconds = -1;  // done
    }
    drags_.erase(std::remove_if(drags_.begin(), drags_.end(), [](const Drag& d) { return d.seconds < 0; }),
                 drags_.end());
}

}  // namespace tb
