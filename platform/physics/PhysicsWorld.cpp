/*
 * Connects an engine to its BulletWorld, to which steps, queries and settings are forwarded. Of
 * finds the engine's world or adds one tuned by the settings file. In a frame, FixedStep advances
 * the simulation and PollInput then turns the time left over into the blend for the shown poses.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"

namespace tb {

PhysicsWorld::PhysicsWorld(Engine& engine)
    : PhysicsWorld(engine, PhysicsSettings::Load(engine.FindAsset("physics.json"))) {}

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings)
    : engine_(engine), bullet_(std::make_unique<BulletWorld>(engine, settings)) {}

// Defined here because deleting bullet_ needs the complete BulletWorld, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = Find(engine)) return *w;
    return *engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

void PhysicsWorld::FixedStep(float dt) { bullet_->Step(dt); }

void PhysicsWorld::PollInput() {
    const TimeState& t = engine_.time;
    // Without a positive step length the division below has no meaning, so nothing is
    // interpolated.
    if (t.fixedDeltaTime <= 0) return;
    // The share of the next step already elapsed: 0.005 s accumulated of a 0.02 s step gives 0.25.
    float alpha = static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime);
    bullet_->Interpolate(alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha));
}

Vec3 PhysicsWorld::gravity() const { return bullet_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { bullet_->SetGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix stores what collides, so the flag is passed on inverted.
    bullet_->SetLayerCollision(a, b, !ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !bullet_->matrix().Collide(a, b); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           const Rigidbody* ignore, bool bringIn) {
    return bullet_->Raycast(origin, direction, maxDistance, layerMask, hit, ignore, bringIn);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask) {
    return bullet_->OverlapSphere(center, radius, layerMask);
}

int PhysicsWorld::colliderCount() const { return bullet_->colliderCount(); }
int PhysicsWorld::bodyCount() const { return bullet_->bodyCount(); }
int PhysicsWorld::touchingPairCount() const { return bullet_->touchingPairCount(); }

}  // namespace tb
