/*
 * Copies the box's local centre and size, unscaled, and clears points left from an earlier use of
 * the shape.
 */
#include "platform/physics/BoxCollider.h"

namespace tb {

void BoxCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::box;
    out.center = center;
    out.size = size;
    out.points.clear();
}

void BoxCollider::Describe(TypeDescriber<BoxCollider>& d) {
    DescribeCommon(d);
    d.Field("size", &BoxCollider::size);
}

TB_COMPONENT(BoxCollider)

}  // namespace tb
