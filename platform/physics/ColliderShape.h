#pragma once
// A collider's shape as plain data, in its object's local space: what the physics builds its
// shapes from, and what bounds are computed from.

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace tb {

struct ColliderShape {
    enum class Kind { box, sphere, capsule, convex };
    Kind kind = Kind::box;
    Vec3 center{};
    Vec3 size{1, 1, 1};        // box
    float radius = 0.5f;       // sphere, capsule
    float height = 2;          // capsule, end to end along its axis
    int axis = 1;              // capsule: 0 x, 1 y, 2 z
    std::vector<Vec3> points;  // convex, around `center`

    bool operator==(const ColliderShape&) const = default;
    // Back to the values above, keeping the points' storage.
    void Reset() {
        kind = Kind::box;
        center = {};
        size = {1, 1, 1};
        radius = 0.5f;
        height = 2;
        axis = 1;
        points.clear();
    }
};

// The shape's world bounds on an object at `position` and `rotation` with world scale `scale`.
Bounds WorldBounds(const ColliderShape& shape, Vec3 position, Quat rotation, Vec3 scale);

}  // namespace tb
