#pragma once
// The autopilot's fingers: swipes, taps, double taps and key presses queued into the engine's input
// exactly as a window or the automation script would, one gesture at a time and one touch event a
// frame, so the main page reads them with its ordinary gesture rules. Gestures start at points
// taken in turn, so two quick gestures never land close enough to read as a double tap unless a
// double tap is meant.

#include <deque>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace tb {

class Engine;

enum class Gesture { swipeLeft, swipeRight, swipeUp, swipeDown, doubleTap };

class TouchPad {
public:
    // Points in reference coordinates (480 x 800, origin top left).
    TouchPad(Engine& engine, std::vector<Vec2> startPoints, float swipePixels);

    void Queue(Gesture gesture);
    void PressKey(Key key);
    // Once a frame, in the input phase: the next touch event of the gesture under way.
    void Advance();
    bool busy() const { return !steps_.empty(); }

private:
    struct Step {
        TouchPhase phase;
        Vec2 at;  // reference coordinates
        int finger;
    };
    Vec2 ToScreen(Vec2 reference) const;
    Vec2 NextStart();

    Engine& engine_;
    std::vector<Vec2> startPoints_;
    float swipePixels_;
    size_t nextPoint_ = 0;
    int nextFinger_ = 1000;  // apart from the script player's fingers
    std::deque<Step> steps_;
};

}  // namespace tb
