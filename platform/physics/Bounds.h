#pragma once
// An axis-aligned box in world space: a collider's bounds.

#include <algorithm>

#include "platform/core/Math.h"

namespace tb {

struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size along each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // Points on the faces count as inside.
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace tb
