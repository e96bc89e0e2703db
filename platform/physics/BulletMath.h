#pragma once
// Private to platform/physics: conversions between the engine's math and Bullet's, and world
// poses read in one walk up the hierarchy. Include only from .cpp files in this folder.

#include <LinearMath/btTransform.h>

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace tb {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBullet(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBullet(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

// Position, rotation and scale in world space, computed exactly as Transform computes them.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

// One level up: the parent's local values applied to a pose in its space. Most levels of a track
// only move; for them the products would give back the same floats and are skipped.
inline void ApplyParent(const Transform& u, Pose& p) {
    p.position = u.ToParent(p.position);
    if (u.onlyMoves()) return;
    p.rotation = u.localRotation() * p.rotation;
    p.scale = Vec3::Scale(u.localScale(), p.scale);
}

// `ancestry`, when given, receives a value that changes whenever the chain of parents does.
inline Pose WorldPose(const GameObject& object, uintptr_t* ancestry = nullptr) {
    const Transform& t = object.transform();
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    uintptr_t chain = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        chain = chain * 31 + reinterpret_cast<uintptr_t>(o);
        ApplyParent(o->transform(), p);
    }
    if (ancestry) *ancestry = chain;
    return p;
}

// One walk from `object` up to its root: the sum of the transforms' versions, and in `ancestry`
// the same value as WorldPose gives. While both stay the same, so does the world pose: every
// version only grows, so a write anywhere on the chain changes the sum. On the way, the world
// position while no parent turns or scales (`plain`), summed exactly as WorldPose sums it: the
// pose is then that position with the object's own rotation and scale, as for a collider on a
// chunk that only slides.
struct ChainWalk {
    uint64_t version = 0;
    uintptr_t ancestry = 0;
    Vec3 position;
    bool plain = true;
};

inline ChainWalk WalkChain(const GameObject& object) {
    const Transform& t = object.transform();
    ChainWalk w{t.version(), 0, t.localPosition(), true};
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const Transform& u = o->transform();
        w.ancestry = w.ancestry * 31 + reinterpret_cast<uintptr_t>(o);
        w.version += u.version();
        w.plain = w.plain && u.onlyMoves();
        w.position = w.position + u.localPosition();  // meant only while plain
    }
    return w;
}

// The pose of `object` in the space of its ancestor `frame` (identity when they are the same),
// composed from local values only, so it stays bit-for-bit the same while nothing between them
// moves.
inline Pose RelativePose(const GameObject& object, const GameObject& frame) {
    if (&object == &frame) return {};
    const Transform& t = object.transform();
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const GameObject* o = object.parent(); o && o != &frame; o = o->parent())
        ApplyParent(o->transform(), p);
    return p;
}

// Where a collider's shape centre sits from its object's origin, in world axes.
inline Vec3 CenterOffset(const Pose& pose, Vec3 center) {
    return pose.rotation * Vec3::Scale(pose.scale, center);
}

inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace tb
