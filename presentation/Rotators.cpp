/*
 * Turns three kinds of object, each from its own source: the sky from the total game time, the
 * quad from its last rotation plus an increment, the speed lines from the screen's shape. The sky
 * and speed-line angles are worked out afresh on each update, so no error builds up in them; only
 * the quad carries its rotation forward.
 */
#include "presentation/Rotators.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "state/Modules.h"

namespace tb {

void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", static_cast<float>(Time::time()) * speed);
}

void RotateSkyBox::Describe(TypeDescriber<RotateSkyBox>& d) {
    d.Field("myMatSky", &RotateSkyBox::myMatSky).Field("speed", &RotateSkyBox::speed);
}

void RotateQuads::FixedUpdate() {
    Transform& t = transform();
    // Multiplying on the right applies the turn in the object's own axes. At 100 degrees per
    // second, a step of 0.02 s adds 2 degrees.
    t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(speedRotate * Time::fixedDeltaTime(), {0, 0, 1}));
}

void RotateQuads::Describe(TypeDescriber<RotateQuads>& d) {
    d.Field("speedRotate", &RotateQuads::speedRotate);
}

float RotateParticleSpeed::AngleFor(float numChange, int width, int height) {
    // A screen with no height yet (a window being made) counts as the narrowest.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    // The factor is 800 / 480, so at the reference shape the two numChange terms cancel and leave
    // -120. With numChange 15, a 16:9 landscape screen gives about -90.6, clamped to -110; an
    // aspect of 0 gives -135.
    const float y = -120.0f - numChange + numChange * aspect * 1.6666666f;
    return std::clamp(y, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const auto& screen = engine().screen;
    transform().SetEulerAngles({0, AngleFor(numChange, screen.width, screen.height), 0});
}

void RotateParticleSpeed::Describe(TypeDescriber<RotateParticleSpeed>& d) {
    d.Field("numChange", &RotateParticleSpeed::numChange);
}

TB_COMPONENT(RotateSkyBox)
TB_COMPONENT(RotateQuads)
TB_COMPONENT(RotateParticleSpeed)

}  // namespace tb
