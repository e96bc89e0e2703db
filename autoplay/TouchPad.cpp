/*
 * Turns gestures into touch steps and feeds them to the engine's input one at a time. Queue
 * appends a whole gesture in reference coordinates and Advance sends the oldest step, so a swipe
 * takes three calls and a double tap four. Gestures queued close together play out in order.
 */
#include "autoplay/TouchPad.h"

#include "platform/engine/Engine.h"

namespace tb {

TouchPad::TouchPad(Engine& engine, std::vector<Vec2> startPoints, float swipePixels)
    : engine_(engine), startPoints_(std::move(startPoints)), swipePixels_(swipePixels) {
    // NextStart takes the index modulo the list's size, so the list must not be empty.
    if (startPoints_.empty()) startPoints_ = {{240, 430}};
}

Vec2 TouchPad::ToScreen(Vec2 reference) const {
    const float sx = static_cast<float>(engine_.screen.width) / 480.0f;
    const float sy = static_cast<float>(engine_.screen.height) / 800.0f;
    // Scales from 480 by 800 and flips y: on a 960 by 1600 screen, (240, 430) becomes (480, 740).
    return {reference.x * sx, static_cast<float>(engine_.screen.height) - reference.y * sy};
}

Vec2 TouchPad::NextStart() {
    const Vec2 p = startPoints_[nextPoint_ % startPoints_.size()];
    ++nextPoint_;
    return p;
}

void TouchPad::Queue(Gesture gesture) {
    const Vec2 from = NextStart();
    const int finger = nextFinger_++;
    if (gesture == Gesture::doubleTap) {
        // The second tap has its own finger number, so the two touches stay distinct.
        const int second = nextFinger_++;
        steps_.push_back({TouchPhase::began, from, finger});
        steps_.push_back({TouchPhase::ended, from, finger});
        steps_.push_back({TouchPhase::began, from, second});
        steps_.push_back({TouchPhase::ended, from, second});
        return;
    }
    Vec2 d{};
    // Reference y grows downwards: an upward swipe lowers it.
    switch (gesture) {
        case Gesture::swipeLeft:
            d = {-swipePixels_, 0};
            break;
        case Gesture::swipeRight:
            d = {swipePixels_, 0};
            break;
        case Gesture::swipeUp:
            d = {0, -swipePixels_};
            break;
        case Gesture::swipeDown:
            d = {0, swipePixels_};
            break;
        case Gesture::doubleTap:
            break;
    }
    steps_.push_back({TouchPhase::began, from, finger});
    steps_.push_back({TouchPhase::moved, from + d, finger});
    steps_.push_back({TouchPhase::ended, from + d, finger});
}

// Press and release go straight to the input, without waiting behind queued touch steps.
void TouchPad::PressKey(Key key) {
    engine_.input().QueueKey(key, true);
    engine_.input().QueueKey(key, false);
}

void TouchPad::Advance() {
    if (steps_.empty()) return;
    const Step step = steps_.front();
    steps_.pop_front();
    engine_.input().QueueTouch(step.finger, step.phase, ToScreen(step.at));
}

}  // namespace tb
