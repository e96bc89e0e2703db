/*
 * Forwards the static physics calls to the PhysicsWorld of the current engine. Reading calls go
 * through CurrentWorld and fall back to a miss, an empty list or a default when there is no engine
 * or no world. The two setters need only an engine and reach its world through PhysicsWorld::Of.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace tb {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {
// Queries in an engine without physics find nothing; they need not create it.
PhysicsWorld* CurrentWorld() {
    return Engine::HasCurrent() ? PhysicsWorld::Find(Engine::Current()) : nullptr;
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      const Rigidbody* ignore) {
    // Cleared first, so that a miss, or a call without a world, leaves no earlier result in `hit`.
    hit = RaycastHit{};
    PhysicsWorld* world = CurrentWorld();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, ignore);
}

bool Physics::RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                               RaycastHit& hit) {
    hit = RaycastHit{};
    PhysicsWorld* world = CurrentWorld();
    // The final false asks for the world as last stepped, without placing newly added colliders
    // first.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, nullptr, false);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (Engine::HasCurrent()) PhysicsWorld::Of(Engine::Current()).IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* world = CurrentWorld();
    // Without a world the answer is false, meaning that the pair is not ignored.
    return world && world->GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = CurrentWorld();
    // The fallback is the built-in default, not a value read from a settings file.
    return world ? world->gravity() : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(Vec3 gravity) {
    if (Engine::HasCurrent()) PhysicsWorld::Of(Engine::Current()).SetGravity(gravity);
}

}  // namespace tb
