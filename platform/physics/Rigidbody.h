#pragma once
// A simulated body: its object and every collider on it or below it (down to the next
// Rigidbody) move as one.
//
// A dynamic body (not kinematic) is moved by the simulation, which writes its pose back to the
// transform after every physics step. Setting the transform's position or rotation in code
// teleports it at the next step and keeps its velocity; with gravity off and velocities at zero
// this is how a body is driven directly. A kinematic body follows its transform and is never
// pushed; it pushes dynamic bodies without carrying them along (the track moves chunks under a
// hero that stays at z = 0). Switching between the modes keeps the body where it is; a body that
// becomes kinematic or stops being kinematic is at rest.
//
// With interpolation the transform shows, between physics steps, the pose interpolated between
// the last two steps; the simulation itself is unaffected.
//
// Angular velocities are in degrees per second.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

struct BodyProxy;

enum class ForceMode {
    force,           // mass × distance / s², spread over the next step
    acceleration,    // distance / s², spread over the next step
    impulse,         // mass × distance / s, at once
    velocityChange,  // distance / s, at once
};

class Rigidbody final : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    // Zero for a kinematic body or one that is not simulated (inactive object).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    // Ignored by a kinematic body; wakes a sleeping one.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::force);

    // The simulated pose (the transform may show an interpolated one).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body and its transform at once.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

    // A sleeping body stays where it is until something wakes it: a contact with a moving body
    // or collider, a force, a velocity, a teleport or WakeUp. Bodies also fall asleep by
    // themselves after resting for a while.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<Rigidbody>& d);

private:
    friend class BulletWorld;
    void ModeChanged(bool kinematicChanged);

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool interpolate_ = false;
    bool freezeRotation_ = false;
    BodyProxy* proxy_ = nullptr;
};

}  // namespace tb

TB_ENUM_NAMES(tb::ForceMode, "force", "acceleration", "impulse", "velocityChange")
