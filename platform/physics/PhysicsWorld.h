#pragma once
// The physics of one engine, an EngineSystem. At every fixed step, after the FixedUpdates, it
// brings colliders and kinematic bodies to their transforms, steps the simulation, writes the
// dynamic bodies back to their transforms, then calls the contact and trigger hooks.
//
// Hooks go to the object of each collider of a touching pair and, when the collider belongs to a
// body on another object, to that body's object too. Collision hooks need a dynamic body on one
// side; trigger hooks need a body (of any kind) on one side. Order: the pairs that ended, then the
// pairs that began, then the pairs that go on, each group by the order in which the colliders came
// into the world; within a pair, the earlier collider's side first. A collider that leaves (its
// object deactivated or destroyed, the collider disabled) ends its pairs at once with the exit
// hooks, delivered straight away, or after the hook that is running when that hook caused it.
//
// Colliders and bodies create the world of their engine when they first need it, so adding it
// with Engine::AddSystem is optional; add it first to fix its place among the systems.

#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/physics/Physics.h"

namespace tb {

class BulletWorld;
class Engine;
struct PhysicsSettings;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(Engine& engine, const PhysicsSettings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Find(const Engine& engine);
    // The engine's world, added to it when it has none.
    static PhysicsWorld& Of(Engine& engine);

    void FixedStep(float dt) override;
    // Once a frame after the fixed steps: the interpolated poses.
    void PollInput() override;

    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 const Rigidbody* ignore = nullptr, bool bringIn = true);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask);

    int colliderCount() const;
    int bodyCount() const;
    // Pairs of colliders touching after the last step.
    int touchingPairCount() const;

    BulletWorld& bullet() { return *bullet_; }

private:
    Engine& engine_;
    std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace tb
