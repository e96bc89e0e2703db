#pragma once
// Queries and settings of the physics of the current engine (Engine::Current()), for game code.
// Queries see colliders where the last physics step left them; colliders added or changed since
// are brought in first.

#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    Vec3 point;
    Vec3 normal;  // out of the surface that was hit
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr int kAllLayers = -1;

// The nearest solid collider on a layer of `layerMask` along the ray, within `maxDistance`
// (kInfinity for no limit). Triggers are never hit, nor colliders the ray starts inside, nor any
// collider of `ignore`. `direction` need not be normalised; a zero direction hits nothing.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
             const Rigidbody* ignore = nullptr);
// The same ray against the world exactly as the last step left it: what was added since is not
// placed first. For looks (a blob shadow): placing colliders between steps changes the order in
// which the next step meets them, so a per-frame query for an effect would change the run.
bool RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit);
// Every collider on a layer of `layerMask` that touches the sphere, triggers included, in the
// order they came into the world.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers);

// The collision matrix: bodies on layers a and b pass through each other (and trigger nothing).
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

Vec3 gravity();
void SetGravity(Vec3 gravity);

}  // namespace Physics
}  // namespace tb
