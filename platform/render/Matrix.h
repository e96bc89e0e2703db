#pragma once
// 4×4 matrices for the renderer, column-major as GL reads them. The world is left-handed (x right,
// y up, z forward); view matrices flip z so that GL's clip space sees the usual right-handed view.

#include <array>

#include "platform/core/Math.h"

namespace tb {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotation(Quat q);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Vertical field of view in degrees; depth maps to GL's -1..1.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // The view of a camera at `position` with `rotation`, looking along its +z.
    static Mat4 View(Vec3 position, Quat rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;     // with the perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine part only
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    // The inverse transpose of the upper 3×3, for normals, as three columns.
    std::array<float, 9> NormalMatrix() const;
};

}  // namespace tb
