/*
 * Copies a capsule's settings into the shape description from which the world builds it, and lists
 * its fields for the type system.
 */
#include "platform/physics/CapsuleCollider.h"

namespace tb {

void CapsuleCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    // Directions count from 0, so y becomes axis 1.
    out.axis = static_cast<int>(direction);
    out.points.clear();
}

void CapsuleCollider::Describe(TypeDescriber<CapsuleCollider>& d) {
    DescribeCommon(d);
    d.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

TB_COMPONENT(CapsuleCollider)

}  // namespace tb
