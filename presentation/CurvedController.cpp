/*
 * Moves the four bend and bias values of the CurvedWorld on the same object, one step per physics
 * step while a run is played. Each value has its own bounds, speed range, running flag and current
 * step, and Wander applies the same rule to each independently. Start has to find the controller
 * before FixedUpdate does anything.
 */
#include "presentation/CurvedController.h"

#include "platform/render/CurvedWorld.h"
#include "presentation/EffectRandom.h"
#include "state/Modules.h"

namespace tb {
namespace {

// One value's step: a new rate once the last change ended, else a step that stops at a bound.
void Wander(float& value, float low, float high, Vec2 speed, bool& running, float& step) {
    // Drawing a rate uses up a whole call, so the value first moves on the next one. The game
    // speed is read only here: a later change of speed reaches the value at its next draw.
    if (!running) {
        step = EffectRandom::Range(speed.x, speed.y) * Modules::speedGame;
        running = true;
        return;
    }
    // The step is per call, not per second: at 0.01, going from 0 to a bound of 0.5 takes roughly
    // fifty calls.
    value += step;
    // The value is put back exactly on the bound. If the next rate points outward again, it
    // overshoots, is clamped and causes another draw, until a rate leads inward.
    if (value > high) {
        value = high;
        running = false;
    } else if (value < low) {
        value = low;
        running = false;
    }
}

}  // namespace

void CurvedController::Start() {
    // Looked up before the object may be switched off, so the pointer is already set when the
    // object is turned back on.
    controller_ = GetComponent<CurvedWorld>();
    if (Modules::curvedWorld == 0) gameObject()->SetActive(false);
}

void CurvedController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play || !controller_) return;
    CurvedWorld& c = *controller_;
    Wander(c.xBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
    Wander(c.yBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
    Wander(c.xBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
    Wander(c.yBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

void CurvedController::Describe(TypeDescriber<CurvedController>& d) {
    using C = CurvedController;
    d.Field("maxXBend", &C::maxXBend)
        .Field("minXBend", &C::minXBend)
        .Field("maxYBend", &C::maxYBend)
        .Field("minYBend", &C::minYBend)
        .Field("maxXBias", &C::maxXBias)
        .Field("minXBias", &C::minXBias)
        .Field("maxYBias", &C::maxYBias)
        .Field("minYBias", &C::minYBias)
        .Field("speedXBend", &C::speedXBend)
        .Field("speedYBend", &C::speedYBend)
        .Field("speedXBias", &C::speedXBias)
        .Field("speedYBias", &C::speedYBias)
        .Field("mesRunXBend", &C::mesRunXBend)
        .Field("mesRunYBend", &C::mesRunYBend)
        .Field("mesRunXBias", &C::mesRunXBias)
        .Field("mesRunYBias", &C::mesRunYBias)
        .Field("valueXBend", &C::valueXBend)
        .Field("valueYBend", &C::valueYBend)
        .Field("valueXBias", &C::valueXBias)
        .Field("valueYBias", &C::valueYBias);
}

TB_COMPONENT(CurvedController)

}  // namespace tb
