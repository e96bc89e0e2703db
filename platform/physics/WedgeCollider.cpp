/*
 * Describes a ramp as the convex hull of six corners.
 */
#include "platform/physics/WedgeCollider.h"

namespace tb {

void WedgeCollider::FillShape(ColliderShape& out) const {
    out.kind = ColliderShape::Kind::convex;
    out.center = center;
    Vec3 h = size * 0.5f;
    // Four bottom corners, then the two top ones at +z; size 1 puts them all at ±0.5.
    out.points = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                  {h.x, -h.y, h.z},   {-h.x, h.y, h.z},  {h.x, h.y, h.z}};
}

void WedgeCollider::Describe(TypeDescriber<WedgeCollider>& d) {
    DescribeCommon(d);
    d.Field("size", &WedgeCollider::size);
}

TB_COMPONENT(WedgeCollider)

}  // namespace tb
