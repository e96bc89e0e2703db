#pragma once
// Reads one finger on the run screen as hero commands: a swipe in one of four directions once the
// finger has travelled past the threshold along its main axis (equal travel counts as vertical),
// at most one a touch, and a double tap when a touch lands close to the previous single tap.
// Positions are screen pixels with the origin at the bottom left; thresholds are reference pixels
// of the 480 × 800 screen, scaled to the real one along their own axis.

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace tb {

enum class SwipeDirection { none, left, right, up, down };

// "left", "right", "up", "down"; "" for none.
std::string_view SwipeDirectionName(SwipeDirection direction);

struct SwipeCommand {
    SwipeDirection direction = SwipeDirection::none;
    // True for the first swipe since the finger was last lifted; a later one during the same
    // movement may only be buffered by the hero when this is set.
    bool checkMoreMove = false;
};

class GestureReader {
public:
    static constexpr Vec2 kNoTap{-1000, -1000};
    static constexpr float kDoubleTapPixels = 10;  // on the 480-wide reference screen

    Vec2 startPos{0, 0};
    Vec2 oldTap = kNoTap;
    bool firstSwipe = false;
    std::string oldSwipe;

    // A finger went down. True when it completes a double tap; otherwise it is remembered as a
    // single tap until ResetDoubleTap. Either way it may still become a swipe.
    bool Down(Vec2 position, Vec2 screen);
    // The finger is held at `position`: the swipe it makes now, if any.
    SwipeCommand Held(Vec2 position, Vec2 screen, Vec2 minSwipeDist, Vec2 referenceScreen);
    // The finger was lifted (and every frame of the pause).
    void Up();
    // The double-tap window is over.
    void ResetDoubleTap() { oldTap = kNoTap; }
};

}  // namespace tb
