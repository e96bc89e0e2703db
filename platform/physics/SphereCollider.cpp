/*
 * Describes a sphere by centre and radius and exposes its radius by name.
 */
#include "platform/physics/SphereCollider.h"

namespace tb {

void SphereCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::sphere;
    out.center = center;
    out.radius = radius;
    // A reused `out` may still hold a convex shape's points.
    out.points.clear();
}

void SphereCollider::Describe(TypeDescriber<SphereCollider>& d) {
    DescribeCommon(d);
    d.Field("radius", &SphereCollider::radius);
}

TB_COMPONENT(SphereCollider)

}  // namespace tb
