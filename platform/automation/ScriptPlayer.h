#pragma once
// Plays an automation script into the engine: touches and keys go through the input state exactly
// as a window's would, so scripted runs exercise the same code paths as a player.

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/Script.h"
#include "platform/core/Math.h"
#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;

class ScriptPlayer : public EngineSystem {
public:
    struct Actions {
        std::function<void(const std::string& file)> dump;
        std::function<void(const std::string& file)> screenshot;
        std::function<void()> quit;
    };
    ScriptPlayer(Engine& engine, Script script, Actions actions);

    void PollInput() override;
    bool finished() const { return next_ >= script_.commands.size() && drags_.empty(); }
    // The time of the last command, for runs that end with the script.
    double endTime() const;

    // A swipe as the automation performs it: this far (reference pixels), over this long.
    static constexpr float kSwipeDistance = 150.0f;
    static constexpr float kSwipeSeconds = 0.1f;

private:
    struct Drag {
        int finger;
        Vec2 from, to;  // reference coordinates, origin top left
        double start;
        float seconds;
        bool began = false;
    };
    void Run(const ScriptCommand& cmd, double now);
    Vec2 ToScreen(Vec2 reference) const;
    void AdvanceDrags(double now);

    Engine& engine_;
    Script script_;
    Actions actions_;
    size_t next_ = 0;
    std::vector<Drag> drags_;
    int nextFinger_ = 0;
};

}  // namespace tb
