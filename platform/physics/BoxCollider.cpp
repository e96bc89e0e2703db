#include "platform/physics/BoxCollider.h"

namespace tb {

void BoxCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::box;
    out.center = center;
    out.size = size;
    out.points.clear();
}

// A shape this collider filled differs from a reset one only in these fields.
bool BoxCollider::KeepsShape(const ColliderShape& built, ColliderShape& scratch) const {
    if (built.kind == ColliderShape::Kind::box && built.center == center && built.size == size) return true;
    return Collider::KeepsShape(built, scratch);
}

void BoxCollider::Describe(TypeDescriber<BoxCollider>& d) {
    DescribeCommon(d);
    d.Field("size", &BoxCollider::size);
}

TB_COMPONENT(BoxCollider)

}  // namespace tb
