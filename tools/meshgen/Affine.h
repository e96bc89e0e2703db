#pragma once
// A placement of model parts: a linear map (its three columns) and a translation.

#include "platform/core/Math.h"

namespace tb::meshgen {

struct Affine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 t{};

    Vec3 Point(Vec3 p) const { return x * p.x + y * p.y + z * p.z + t; }
    Vec3 Direction(Vec3 d) const { return x * d.x + y * d.y + z * d.z; }
    // This placement after `inner`.
    Affine operator*(const Affine& inner) const {
        return {Direction(inner.x), Direction(inner.y), Direction(inner.z), Point(inner.t)};
    }
    float Determinant() const { return Vec3::Dot(x, Vec3::Cross(y, z)); }

    static Affine Translate(Vec3 t) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t}; }
    static Affine Scale(Vec3 s) { return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {}}; }
    static Affine Rotate(Quat q) { return {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}, {}}; }
    // Degrees, in the engine's order (z, then x, then y).
    static Affine Euler(Vec3 degrees) { return Rotate(Quat::Euler(degrees)); }
    static Affine At(Vec3 t, Vec3 degrees) { return Translate(t) * Euler(degrees); }
    // Maps local y onto `axis`, for shapes built along y (cylinders, lofts) that lie another way.
    static Affine AlongX() { return {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {}}; }
    static Affine AlongZ() { return {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {}}; }
};

}  // namespace tb::meshgen
