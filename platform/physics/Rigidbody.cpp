/*
 * Gives game code a body's settings, velocities, forces and pose, and carries them to the Bullet
 * body behind proxy_. OnEnable hands the component to the engine's physics world and OnDisable
 * takes it out again. The setters change the fields first and then tell the world through
 * ModeChanged, while velocities and forces go straight to Bullet and are dropped unless the body
 * is simulated and dynamic.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace tb {

namespace {
constexpr float kMinMass = 1e-4f;

bool Simulated(const BodyProxy* p) { return p && p->dynamic(); }
}  // namespace

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is caught too: 0, -2 and
    // NaN all become 1, while 0.00001 passes and is raised to kMinMass below.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody " + gameObject()->Path() + ": mass " + std::to_string(mass) +
                   " is not a positive number; using 1");
        mass = 1;
    }
    // Lighter bodies make the solver unstable.
    mass_ = std::max(mass, kMinMass);
    ModeChanged(false);
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    ModeChanged(false);
}

void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    ModeChanged(true);
}

// Only the flag changes; unlike the other setters of a mode, no ModeChanged call follows.
void Rigidbody::SetInterpolate(bool on) { interpolate_ = on; }

void Rigidbody::SetFreezeRotation(bool on) {
    if (freezeRotation_ == on) return;
    freezeRotation_ = on;
    ModeChanged(false);
}

void Rigidbody::ModeChanged(bool kinematicChanged) {
    // Without a proxy the new value just rests in the fields until OnEnable adds the body.
    if (proxy_) proxy_->world->BodyModeChanged(*proxy_, kinematicChanged);
}

Vec3 Rigidbody::velocity() const {
    return Simulated(proxy_) ? FromBullet(proxy_->body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!Simulated(proxy_)) return;
    proxy_->body->setLinearVelocity(ToBullet(v));
    // A sleeping body would not move on a new velocity alone, so it is woken. A zero velocity
    // leaves a sleeper asleep.
    if (v != Vec3{}) proxy_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return Simulated(proxy_) ? FromBullet(proxy_->body->getAngularVelocity()) * kRadToDeg : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (!Simulated(proxy_) || freezeRotation_) return;
    // Bullet counts in radians per second: 180 degrees go in as about 3.14.
    proxy_->body->setAngularVelocity(ToBullet(degreesPerSecond * kDegToRad));
    if (degreesPerSecond != Vec3{}) proxy_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Simulated(proxy_)) return;
    btRigidBody& body = *proxy_->body;
    switch (mode) {
        case ForceMode::force:
            body.applyCentralForce(ToBullet(force));
            break;
        case ForceMode::acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: mass 2 and
            // acceleration 3 give force 6, which moves the body at 3 again.
            body.applyCentralForce(ToBullet(force * mass_));
            break;
        case ForceMode::impulse:
            body.applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::velocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBullet(force));
            break;
    }
    // Unlike the velocity setters, this wakes the body even for a zero vector.
    body.activate(true);
}

Vec3 Rigidbody::position() const {
    if (proxy_ && proxy_->inWorld) return FromBullet(proxy_->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (proxy_ && proxy_->inWorld) return FromBullet(proxy_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::SetPosition(Vec3 p) {
    // The transform has to be set first, because the world then takes the body's pose from it.
    transform().SetPosition(p);
    if (proxy_) proxy_->world->TeleportToTransform(*proxy_);
}

void Rigidbody::SetRotation(Quat q) {
    transform().SetRotation(q);
    if (proxy_) proxy_->world->TeleportToTransform(*proxy_);
}

void Rigidbody::Sleep() {
    if (Simulated(proxy_)) proxy_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Simulated(proxy_)) proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return Simulated(proxy_) && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    // Loaded values reach mass_ without passing SetMass, so the check is made here, before Add
    // sees the body. A loaded -1 becomes 1.
    if (!(mass_ >= kMinMass) || !std::isfinite(mass_)) SetMass(mass_);  // bad scene data
    PhysicsWorld::Of(engine()).bullet().Add(*this);
}

void Rigidbody::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Rigidbody::Describe(TypeDescriber<Rigidbody>& d) {
    // The members are bound directly, not through their setters.
    d.Field("mass", &Rigidbody::mass_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("interpolate", &Rigidbody::interpolate_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_);
    d.Operation("Sleep", &Rigidbody::Sleep).Operation("WakeUp", &Rigidbody::WakeUp);
}

TB_COMPONENT(Rigidbody)

}  // namespace tb
