/*
 * Keeps the state of one touch between calls: Down arms it, Held reports a swipe and disarms it,
 * and Up disarms it and forgets the last direction.
 */
#include "flow/GestureReader.h"

#include <cmath>

namespace tb {

std::string_view SwipeDirectionName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::left:
            return "left";
        case SwipeDirection::right:
            return "right";
        case SwipeDirection::up:
            return "up";
        case SwipeDirection::down:
            return "down";
        case SwipeDirection::none:
            break;
    }
    return "";
}

bool GestureReader::Down(Vec2 position, Vec2 screen) {
    bool doubleTap = (position - oldTap).Length() <= screen.x / 480.0f * kDoubleTapPixels;
    // A completed double tap is forgotten, so a third quick tap starts a new pair instead of
    // completing another.
    oldTap = doubleTap ? kNoTap : position;
    startPos = position;
    firstSwipe = true;
    return doubleTap;
}

SwipeCommand GestureReader::Held(Vec2 position, Vec2 screen, Vec2 minSwipeDist, Vec2 referenceScreen) {
    SwipeCommand command;
    if (!firstSwipe) return command;
    const float moveX = position.x - startPos.x;
    const float moveY = position.y - startPos.y;
    const float dx = std::fabs(moveX);
    const float dy = std::fabs(moveY);
    if (dx > dy) {
        // Travel is measured from where the touch began, so slow swipes count too. A minimum of 30
        // on a 480-wide reference needs more than 60 pixels on a 960-wide screen.
        if (!(dx > minSwipeDist.x * screen.x / referenceScreen.x)) return command;
        command.direction = moveX > 0 ? SwipeDirection::right : SwipeDirection::left;
    } else {
        if (!(dy > minSwipeDist.y * screen.y / referenceScreen.y)) return command;
        command.direction = moveY > 0 ? SwipeDirection::up : SwipeDirection::down;
    }
    // Read before oldSwipe is overwritten below, or it would always be false.
    command.checkMoreMove = oldSwipe.empty();
    oldSwipe = SwipeDirectionName(command.direction);
    firstSwipe = false;
    return command;
}

void GestureReader::Up() {
    firstSwipe = false;
    oldSwipe.clear();
}

}  // namespace tb
