/*
 * Passes its points and offset on unchanged as a convex shape, and describes its fields for the
 * component registry.
 */
#include "platform/physics/ConvexHullCollider.h"

namespace tb {

void ConvexHullCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::convex;
    out.center = center;
    out.points = points;
}

void ConvexHullCollider::Describe(TypeDescriber<ConvexHullCollider>& d) {
    DescribeCommon(d);
    d.Field("points", &ConvexHullCollider::points);
}

TB_COMPONENT(ConvexHullCollider)

}  // namespace tb
