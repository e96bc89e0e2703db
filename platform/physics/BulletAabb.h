#pragma once
// Private to platform/physics: the boxes Bullet's broadphase keeps for a collision object, worked
// out without asking the shape again when the object only slid. Include only from .cpp files in
// this folder (and the tests that check it against Bullet).
//
// For boxes, spheres and capsules Bullet's box is the origin minus and plus an extent that
// depends only on the shape and the rotation. That extent, taken once from the shape at the
// origin, gives back exactly the floats Bullet computes at any other place: o - e and o + e are
// the same sums. Other shapes put a centre of their own into those sums and are left to Bullet.

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btTransform.h>

namespace tb {

// Whether `shape` turned by `basis` has a box about its origin; if so, its half size in `extent`.
inline bool AabbExtent(const btCollisionShape& shape, const btMatrix3x3& basis, btVector3& extent) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return false;
    btVector3 lo, hi;
    shape.getAabb(btTransform(basis, btVector3(0, 0, 0)), lo, hi);
    if (!(lo == -hi)) return false;
    extent = hi;
    return true;
}

// The broadphase box of an object at `origin` with that extent, grown by the contact threshold as
// the collision world grows it. False for a box so large that the world would not take it either.
// Written out per axis, in the order of Bullet's own vector sums.
inline bool BroadphaseAabb(const btVector3& origin, const btVector3& extent, btVector3& lo, btVector3& hi) {
    const btScalar t = gContactBreakingThreshold;
    const btScalar x = origin.x(), y = origin.y(), z = origin.z();
    lo.setValue((x - extent.x()) - t, (y - extent.y()) - t, (z - extent.z()) - t);
    hi.setValue((x + extent.x()) + t, (y + extent.y()) + t, (z + extent.z()) + t);
    const btScalar dx = hi.x() - lo.x(), dy = hi.y() - lo.y(), dz = hi.z() - lo.z();
    return dx * dx + dy * dy + dz * dz < btScalar(1e12);
}

}  // namespace tb
