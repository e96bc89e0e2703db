/*
 * Computes the axis-aligned world box around a collider shape, as a centre and half sizes. The
 * shape's offset goes through scale, rotation and position first; each kind then finds its own
 * extents around that centre, except the convex kind, which takes the minimum and maximum of its
 * transformed points.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tb {

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Bounds of a box with half sizes `half` turned by `rotation` around `center`.
Bounds RotatedBox(Vec3 center, Vec3 half, Quat rotation) {
    Vec3 ax = rotation * Vec3{1, 0, 0}, ay = rotation * Vec3{0, 1, 0}, az = rotation * Vec3{0, 0, 1};
    // Each world extent sums what the three turned axes add to it. Half sizes (2, 1, 1) turned 90
    // degrees about z give (1, 2, 1).
    Vec3 e{std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
           std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
           std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    return {center, e};
}

}  // namespace

Bounds WorldBounds(const ColliderShape& shape, Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 s = Abs(scale);
    // The signed scale is used here, so a negative scale mirrors the offset, while sizes use the
    // absolute scale `s`.
    Vec3 center = position + rotation * Vec3::Scale(scale, shape.center);
    switch (shape.kind) {
        case ColliderShape::Kind::box:
            return RotatedBox(center, Vec3::Scale(s, Abs(shape.size)) * 0.5f, rotation);
        case ColliderShape::Kind::sphere: {
            float r = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
            return {center, {r, r, r}};
        }
        case ColliderShape::Kind::capsule: {
            int axis = std::clamp(shape.axis, 0, 2);
            float across = std::max(Component(s, (axis + 1) % 3), Component(s, (axis + 2) % 3));
            float r = std::fabs(shape.radius) * across;
            // The half length never falls below the radius. Height 1 and radius 1 at scale 1 give
            // max(0.5, 1) = 1, so `tip` is zero and the box is that of a sphere.
            float half = std::max(std::fabs(shape.height) * Component(s, axis) * 0.5f, r);
            Vec3 dir =
                rotation * Vec3{axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
            Vec3 tip = dir * (half - r);
            Vec3 e = Abs(tip) + Vec3{r, r, r};
            return {center, e};
        }
        case ColliderShape::Kind::convex: {
            if (shape.points.empty()) return {center, {}};
            constexpr float big = std::numeric_limits<float>::max();
            // Starts inside out, so that the first point sets both corners; the empty list has
            // already returned.
            Vec3 lo{big, big, big}, hi{-big, -big, -big};
            for (Vec3 p : shape.points) {
                Vec3 w = center + rotation * Vec3::Scale(scale, p);
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {center, {}};
}

}  // namespace tb
