/*
 * Vector, colour and quaternion values with the arithmetic for moving and turning things.
 * Rotations are built from axis and angle, combined by quaternion product and applied to a Vec3 by
 * multiplication; ToEuler reads the angles back. The free functions step a value towards a target:
 * MoveTowards by a bounded distance, SmoothDamp by a spring whose velocity the caller must pass
 * back on the next call. Nothing here keeps state of its own.
 */
#pragma once
// Small value types of the world: x right, y up, z forward, angles in degrees.

#include <cmath>

namespace tb {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        // A vector too short to give a direction becomes zero instead of being divided by almost
        // nothing.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Unit quaternion; Euler angles are applied in the order z, then x, then y (roll, pitch, yaw),
// which keeps yaw about the world's up axis independent of the other two.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;

    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(Vec3 degrees) {
        // In a product the right-hand factor turns a vector first, so z stands last and y first.
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }
    static Quat Identity() { return {}; }

    // Angles in [0, 360), as read off the rotation matrix.
    Vec3 ToEuler() const {
        // Rotation matrix elements needed for the y-x-z decomposition.
        float m12 = 2 * (y * z - w * x);
        // For the product Euler builds, m12 is minus the sine of the x angle.
        float sinX = -m12;
        // Rounding can push the sine just past 1, where asin returns NaN.
        sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
        float ax = std::asin(sinX);
        float ay, az;
        // Below the limit, cos x is a common factor in both arguments of each atan2 and cancels
        // out. Within about 0.26 degrees of straight up or down it is nearly zero, and the
        // quotients would be mostly rounding noise.
        if (std::fabs(sinX) < 0.99999f) {
            float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
            float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else {
            float m20 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
            // Here y and z turn about the same axis, so only their combination can be read. It all
            // goes to y: Euler({90, 50, 20}) reads back as about (90, 30, 0), which is the same
            // rotation.
            ay = std::atan2(-m20, m00);
            az = 0;
        }
        auto wrap = [](float d) {
            d = std::fmod(d, 360.0f);
            if (d < 0) d += 360.0f;
            // Rounding noise just below zero should read as 0, not as almost a full turn: -0.0001
            // becomes 359.9999 and then 0.
            if (d >= 359.9995f) d = 0;
            return d;
        };
        return {wrap(ax * kRadToDeg), wrap(ay * kRadToDeg), wrap(az * kRadToDeg)};
    }

    // `a * b` turns by b first and then by a; swapping the factors gives a different rotation in
    // general.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix, which holds only for a unit quaternion. A quarter turn
    // about y takes forward (0, 0, 1) to right: t is (1.414, 0, 0), t * w adds (1, 0, 0) and the
    // last cross product adds (0, 0, -1), leaving (1, 0, 0).
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static float Angle(const Quat& a, const Quat& b) {
        // q and -q are the same rotation, so the sign of the dot product is dropped; otherwise
        // equal rotations could measure 360 degrees apart. The cap below keeps acos from returning
        // NaN.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        d = d > 1 ? 1 : d;
        return 2.0f * std::acos(d) * kRadToDeg;
    }
};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// `t` is not clamped: Lerp(0, 10, 1.5) gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the approach exactly, without swinging around it: from 9 to
    // 10 by 3 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Straight towards `target` by at most `maxDistance`.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float length = d.Length();
    // The zero test matters when `maxDistance` is negative, as the first test then fails and the
    // division below would be by zero.
    if (length <= maxDistance || length == 0) return target;
    return current + d * (maxDistance / length);
}

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds and never
// shoots past it. `velocity` is the spring's state, kept by the caller between frames. A frame of
// no time (the pause) leaves `current` where it is.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the caller passes zero or a negative time.
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Needs the velocity from before this step, so it is computed ahead of the update. From 0 to
    // 10 at rest, with smoothTime 1 and dt 0.5: omega is 2, temp is -10, the new velocity is about
    // 7.37 and `out` about 2.63.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step went past the target, from either side. The velocity is cleared as well,
    // or the next call would carry the value onwards.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// The same spring on a point: it moves along the line to the target and stops on it.
inline Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = target + (change + temp) * decay;
    // A positive dot product means `out` lies beyond the target as seen from `current`; one test
    // covers all three axes.
    if (Vec3::Dot(target - current, out - target) > 0) {
        out = target;
        velocity = Vec3{};
    }
    return out;
}

}  // namespace tb
