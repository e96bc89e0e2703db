/*
 * Gives a collider the shape of a box, with its own size and an inherited centre.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace tb {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    void FillShape(ColliderShape& out) const override;
    bool KeepsShape(const ColliderShape& built, ColliderShape& scratch) const override;
    static void Describe(TypeDescriber<BoxCollider>& d);
};

}  // namespace tb
