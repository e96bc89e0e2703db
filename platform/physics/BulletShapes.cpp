/*
 * Builds the Bullet shape for a collider with the world scale baked into its dimensions, so a
 * change of scale needs a new shape; the caller owns the result.
 */
#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"

namespace tb {

namespace {

// Bullet keeps a margin inside boxes and around hulls; thin pieces need a thinner one, and hulls
// a thin one so that ramps are not felt before they are reached.
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape, Vec3 scale) {
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (shape.kind) {
        case ColliderShape::Kind::box: {
            Vec3 half = Vec3::Scale(s, Vec3{std::fabs(shape.size.x), std::fabs(shape.size.y),
                                            std::fabs(shape.size.z)}) *
                        0.5f;
            // The margin lies inside the box, so it leaves the outer size alone: a slab 0.1 thick
            // has a half size of 0.05 and gets 0.025.
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::sphere:
            return std::make_unique<btSphereShape>(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}));
        case ColliderShape::Kind::capsule: {
            int axis = std::clamp(shape.axis, 0, 2);
            // The wider of the two cross axes scales the radius, and the caps come off the scaled
            // height. Radius 0.5, height 2, axis 1 and scale (1, 3, 2) give r = 1 and a cylinder
            // of 6 - 2 = 4. A height below 2r leaves a sphere.
            float across = std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
            float r = std::fabs(shape.radius) * across;
            float cylinder = std::max(0.0f, std::fabs(shape.height) * Axis(s, axis) - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::convex: {
            auto hull = std::make_unique<btConvexHullShape>();
            // The signed scale mirrors the points, which unlike the other shapes need not be
            // symmetric. Bounds are worked out once, after the last point.
            for (Vec3 p : shape.points) hull->addPoint(ToBullet(Vec3::Scale(scale, p)), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return hull;
        }
    }
    // Reached for a kind outside the enum; PlaceCollider then leaves the collider unplaced.
    return nullptr;
}

}  // namespace tb
