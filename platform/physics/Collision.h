#pragma once
// What a contact hook receives. Pointers are valid for the duration of the call; keep Handles
// to hold on to anything across frames.

#include <vector>

#include "platform/core/Math.h"

namespace tb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point;            // world space, midway between the two surfaces
    Vec3 normal;           // world space, out of the other collider towards this one
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    // Velocity of this body relative to the other, taken before the step resolved the contact.
    Vec3 relativeVelocity;

    Transform* transform() const;
};

}  // namespace tb
