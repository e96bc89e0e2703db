#pragma once
// Private to platform/physics: Bullet shapes from collider shapes.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "platform/physics/ColliderShape.h"

namespace tb {

// The shape scaled by `scale` (absolute values; a sphere takes the largest), centred on the
// shape's own origin: the collider's `center` goes into its transform, not into the shape.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape, Vec3 scale);

}  // namespace tb
