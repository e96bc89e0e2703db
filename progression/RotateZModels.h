#pragma once
// Spins a thumbnail model about its own z axis while its button is the active one; stopping puts it
// back at the angle it was shown at, so an inactive thumbnail never rests mid-turn.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class RotateZModels : public Component {
public:
    float speedRotate = 100;  // degrees per second
    bool startStatus = false;
    Vec3 originAngle{};  // degrees

    void FixedUpdate() override;
    void StartRotate();
    void StopRotate();

    static void Describe(TypeDescriber<RotateZModels>& d);
};

}  // namespace tb
