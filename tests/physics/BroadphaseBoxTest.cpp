// A collider that only slid gets its broadphase box from the extent kept since its last turn
// instead of from Bullet. The box must be the very floats a collision world computes for the
// object where it is now, or a step would pair (and so simulate) differently.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Pcg32.h"
#include "platform/physics/BulletAabb.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/ClassBroadphase.h"

namespace tb::testing {
namespace {

// Compares the bytes of x, y and z and leaves out the fourth float, which is no part of a box. No
// tolerance applies: a difference in the last bit fails, and so does 0 against -0.
bool SameFloats(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

ColliderShape Shape(ColliderShape::Kind kind, Vec3 size, float radius, float height, int axis) {
    ColliderShape s;
    s.kind = kind;
    s.size = size;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

TEST(BroadphaseBoxTest, SlidShapesGetTheBoxTheWorldComputes) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    // Both callbacks are stubs and the rule refuses each pair of classes, because this test uses
    // the broadphase only to store boxes and read them back.
    ClassBroadphase broadphase([](const btCollisionObject&) { return ClassBroadphase::Kind{}; },
                               [](int, int) { return false; });
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

    using Kind = ColliderShape::Kind;
    struct Case {
        std::string name;
        ColliderShape shape;
        Vec3 scale;
    };
    const std::vector<Case> cases = {
        {"box", Shape(Kind::box, {2.4f, 1, 1.9f}, 0, 0, 1), {1, 1, 1}},
        {"thin scaled box", Shape(Kind::box, {0.03f, 3, 7.7f}, 0, 0, 1), {1.3f, 0.7f, 2}},
        {"sphere", Shape(Kind::sphere, {1, 1, 1}, 0.45f, 0, 1), {1, 2, 1}},
        {"capsule x", Shape(Kind::capsule, {1, 1, 1}, 0.3f, 1.7f, 0), {1, 1, 1}},
        {"capsule y", Shape(Kind::capsule, {1, 1, 1}, 0.5f, 2, 1), {1.5f, 1, 1}},
        {"capsule z", Shape(Kind::capsule, {1, 1, 1}, 0.25f, 3.1f, 2), {1, 1, 0.8f}},
    };
    const std::vector<Quat> turns = {Quat{}, Quat::Euler({0, 90, 0}), Quat::Euler({13, -71, 38})};
    Pcg32 rng{5};
    for (const Case& c : cases) {
        for (const Quat& turn : turns) {
            SCOPED_TRACE(c.name + " turned " + std::to_string(turn.x) + "," + std::to_string(turn.y));
            // The shape and the object live for one turn of this loop, while the world keeps only
            // raw pointers to them.
            std::unique_ptr<btCollisionShape> shape = MakeBulletShape(c.shape, c.scale);
            ASSERT_TRUE(shape);
            btCollisionObject object;
            object.setCollisionShape(shape.get());
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setWorldTransform(ToBullet(Vec3{}, turn));
            world.addCollisionObject(&object);

            btVector3 extent;
            // The extent is taken once per shape and turn, from the rotation alone, and reused for
            // all 200 places below. That is the case of a collider that slides without turning.
            ASSERT_TRUE(AabbExtent(*shape, object.getWorldTransform().getBasis(), extent));
            for (int i = 0; i < 200; ++i) {
                // Track-like places, far ones and the exact grid a chunk scrolls over.
                const float range = i < 100 ? 60.0f : 5000.0f;
                // The first 100 places lie within 60 of the origin, the rest within 5000. Floats
                // are coarser far out, so adding the same terms in another order is more likely to
                // show in the last bits there.
                btVector3 origin(rng.Range(-range, range), rng.Range(-range, range),
                                 rng.Range(-range, range));
                // Every tenth place gets a regular z: step 10 gives 2 - 50 = -48, step 190 gives
                // 38 - 50 = -12.
                if (i % 10 == 0) origin.setZ(static_cast<float>(i) * 0.2f - 50);
                object.getWorldTransform().setOrigin(origin);
                // Makes Bullet work out the box from the shape and the transform and store it in
                // the broadphase, where getAabb reads it back as the reference.
                world.updateSingleAabb(&object);
                btVector3 bulletLo, bulletHi, lo, hi;
                broadphase.getAabb(object.getBroadphaseHandle(), bulletLo, bulletHi);
                ASSERT_TRUE(BroadphaseAabb(origin, extent, lo, hi));
                ASSERT_TRUE(SameFloats(lo, bulletLo) && SameFloats(hi, bulletHi)) << "at step " << i;
            }
            // Has to come before the end of the scope, or the world would keep a pointer to a
            // destroyed object.
            world.removeCollisionObject(&object);
        }
    }
}

// A false return is the signal that no box was worked out, so a caller must check it before using
// the output vectors.
TEST(BroadphaseBoxTest, HullsAndHugeBoxesAreLeftToBullet) {
    ColliderShape hull;
    hull.kind = ColliderShape::Kind::convex;
    hull.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::unique_ptr<btCollisionShape> shape = MakeBulletShape(hull, {1, 1, 1});
    btVector3 extent;
    EXPECT_FALSE(AabbExtent(*shape, btMatrix3x3::getIdentity(), extent));

    btVector3 lo, hi;
    EXPECT_FALSE(BroadphaseAabb(btVector3(0, 0, 0), btVector3(1e6f, 1, 1), lo, hi));
}

}  // namespace
}  // namespace tb::testing
