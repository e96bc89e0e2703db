#include "platform/physics/SphereCollider.h"

namespace tb {

void SphereCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::sphere;
    out.center = center;
    out.radius = radius;
    // A reused `out` may still hold a convex shape's points.
    out.points.clear();
}

// A shape this collider filled differs from a reset one only in these fields.
bool SphereCollider::KeepsShape(const ColliderShape& built, ColliderShape& scratch) const {
    if (built.kind == ColliderShape::Kind::sphere && built.center == center && built.radius == radius)
        return true;
    return Collider::KeepsShape(built, scratch);
}

void SphereCollider::Describe(TypeDescriber<SphereCollider>& d) {
    DescribeCommon(d);
    d.Field("radius", &SphereCollider::radius);
}

TB_COMPONENT(SphereCollider)

}  // namespace tb
