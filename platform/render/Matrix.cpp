/*
 * Builds and combines the renderer's transforms for column vectors, so in A * B the right-hand
 * matrix acts first. A new Mat4 is the identity, and most builders write only the cells that
 * differ from it. Object placement comes from TRS, the camera from View followed by Perspective or
 * Orthographic, and the Multiply methods apply the result to points or directions. View's z flip
 * and the projections belong together: both projections expect visible points at negative z.
 */
#include "platform/render/Matrix.h"

#include <cmath>

namespace tb {

// The offset sits in the last column, which MultiplyPoint adds and MultiplyVector leaves out.
Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Expects a unit quaternion and does not normalise it; another length would add scaling or skew. A
// quarter turn about y, (0, 0.707, 0, 0.707), gives at(0, 2) = 1 and at(2, 2) = 0, so +z turns to
// +x.
Mat4 Mat4::Rotation(Quat q) {
    Mat4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - w * z);
    r.at(0, 2) = 2 * (x * z + w * y);
    r.at(1, 0) = 2 * (x * y + w * z);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - w * x);
    r.at(2, 0) = 2 * (x * z - w * y);
    r.at(2, 1) = 2 * (y * z + w * x);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

// Equals Translation * Rotation * Scale without the two products: scaling whole columns of the
// rotation applies the scale first, along the object's own axes.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Needs a non-zero aspect and different near and far values. With n = 1 and f = 3 the depth cells
// are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 = 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    // Clears the identity's ones; a 1 left at (3, 3) would make w equal 1 - z instead of -z and
    // spoil the divide.
    r.m.fill(0);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (n - f);
    r.at(2, 3) = 2 * f * n / (n - f);
    r.at(3, 2) = -1;
    return r;
}

// Keeps the identity's last row, so w stays 1 and depth is linear. With n = 0 and f = 10, z = 0
// maps to -1 and z = -10 to 1. Opposite sides must differ.
Mat4 Mat4::Orthographic(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (r_ - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    // Inverse of the camera's world placement, then z flipped: the camera's +z becomes GL's -z.
    Mat4 inv = Rotation(rotation.Inverse()) * Translation(-position);
    // Negates the whole row, offset included. For an unrotated camera at (0, 0, -5), the world
    // origin comes out at z = 5 and becomes -5, in front of the camera for GL.
    for (int col = 0; col < 4; ++col) inv.at(2, col) = -inv.at(2, col);
    return inv;
}

// Sums into a separate result, so assigning the product back to one of its operands works.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

// For a matrix with a projection in it. w is the distance ahead of the camera under Perspective,
// so points behind it come out mirrored.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Points in the camera's plane get a huge coordinate instead of a division by zero.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

// Skips w, so it is right only for matrices whose last row is 0, 0, 0, 1, such as TRS and products
// of them.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// For directions: translation is ignored but scale still counts, so the length may change. Normals
// under uneven scale need NormalMatrix instead.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Divides the adjugate by the determinant, which handles projections as well as placements. The
// formulas use flat indices; row or column order makes no difference, since transposing and
// inverting can be swapped.
Mat4 Mat4::Inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors already computed, expanding along the first four stored values.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that cannot be inverted returns the identity, with no signal to the caller. The
    // limit is absolute: a uniform scale of 1e-7 has determinant 1e-21 and already counts as
    // singular.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] * id;
    return r;
}

// Scale (2, 1, 1) gives the diagonal 1, 2, 2, twice the true 0.5, 1, 1, so callers must normalise
// the transformed normal.
std::array<float, 9> Mat4::NormalMatrix() const {
    // Cofactor matrix of the upper 3×3: the inverse transpose up to a scale, which the shader
    // normalises away; it also stays finite for a zero scale.
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // Columns of the cofactor matrix; a mirroring scale (negative determinant) flips its sign.
    float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    // Scale (-1, 1, 1) has cofactors 1, -1, -1 and determinant -1; the sign turns them into -1, 1,
    // 1, so normals still point outwards.
    float s = a * c00 + b * c01 + c * c02 < 0 ? -1.0f : 1.0f;
    return {s * c00, s * (c * h - b * i), s * (b * f - c * e),  //
            s * c01, s * (a * i - c * g), s * (c * d - a * f),  //
            s * c02, s * (b * g - a * h), s * (a * e - b * d)};
}

}  // namespace tb
