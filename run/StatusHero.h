#pragma once
// What the hero is doing, as the chaser and the run flow see it (HeroController::statusHero). The
// movement itself is told by the controller's flags; this value follows them loosely.

#include "platform/scene/FieldTraits.h"

namespace tb {

enum class StatusHero : int {
    idle = 0,   // never set by the hero
    run = 1,    // running on a surface
    jump = 2,   // a jump has started
    down = 3,   // not set by the hero: a duck is told by isDown
    left = 4,   // not set by the hero
    right = 5,  // not set by the hero
    fall = 6,   // the fall animation has started
    fallA = 7,  // crashed into an obstacle, front or back
    fallB = 8,  // crashed while stepping back, or the run was stopped
    fallC = 9,  // caught by the chaser
};

}  // namespace tb

TB_ENUM_NAMES(tb::StatusHero, "idle", "run", "jump", "down", "left", "right", "fall", "fallA", "fallB",
              "fallC")
