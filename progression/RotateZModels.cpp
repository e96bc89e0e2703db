/*
 * Turns an object a little on each physics step while a flag is up; starting only raises the flag,
 * stopping lowers it and restores the stored angle.
 */
#include "progression/RotateZModels.h"

#include "platform/time/Time.h"

namespace tb {

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    Transform& t = transform();
    // Multiplying on the right turns about the model's own axis, however it is tilted; at speed
    // 100 a 0.02 s step adds 2 degrees.
    t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(speedRotate * Time::fixedDeltaTime(), {0, 0, 1}));
}

void RotateZModels::StartRotate() { startStatus = true; }

void RotateZModels::StopRotate() {
    startStatus = false;
    transform().SetLocalEulerAngles(originAngle);
}

void RotateZModels::Describe(TypeDescriber<RotateZModels>& d) {
    d.Field("speedRotate", &RotateZModels::speedRotate)
        .Field("startStatus", &RotateZModels::startStatus)
        .Field("originAngle", &RotateZModels::originAngle)
        .Operation("StartRotate", &RotateZModels::StartRotate)
        .Operation("StopRotate", &RotateZModels::StopRotate);
}

TB_COMPONENT(RotateZModels)

}  // namespace tb
