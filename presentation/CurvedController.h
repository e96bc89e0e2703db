#pragma once
// Drives the curved-world controller on its own object: in a run, each of its four values (bend
// and bias along x and y) wanders between its bounds, at a random rate scaled by the game speed
// that is drawn again each time the value reaches a bound. With the setting off the object is
// switched off at start and the world is drawn flat; the settings switch turns it back on.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class CurvedWorld;

class CurvedController : public Component {
public:
    float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
    float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
    Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriber<CurvedController>& d);

private:
    CurvedWorld* controller_ = nullptr;
};

}  // namespace tb
