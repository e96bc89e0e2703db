#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace tb {

// The convex hull of a list of points in the object's local space (around `center`). With fewer
// than four points that are not all in one plane it is flat, and still collides.
class ConvexHullCollider : public Collider {
public:
    std::vector<Vec3> points;

    void FillShape(ColliderShape& out) const override;
    static void Describe(TypeDescriber<ConvexHullCollider>& d);
};

}  // namespace tb
