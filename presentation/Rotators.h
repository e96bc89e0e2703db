#pragma once
// Things that turn by themselves: the sky, spinning quads, and the speed lines, whose direction
// follows the screen's shape.

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

// Turns the sky material about the up axis with the game time; the sky stands still at the low
// effects level.
class RotateSkyBox : public Component {
public:
    MaterialRef myMatSky;
    float speed = 1;  // degrees per second of game time

    void Update() override;
    static void Describe(TypeDescriber<RotateSkyBox>& d);
};

// Spins its object about its own z axis, in physics steps.
class RotateQuads : public Component {
public:
    float speedRotate = 100;  // degrees per second

    void FixedUpdate() override;
    static void Describe(TypeDescriber<RotateQuads>& d);
};

// Turns the speed lines about the up axis by the screen's width over height, so they fan out the
// same on tall and wide screens: -120 degrees at the reference 480 × 800, within [-135, -110].
class RotateParticleSpeed : public Component {
public:
    float numChange = 15;

    // The angle for a screen of that size.
    static float AngleFor(float numChange, int width, int height);

    void Update() override;
    static void Describe(TypeDescriber<RotateParticleSpeed>& d);
};

}  // namespace tb
