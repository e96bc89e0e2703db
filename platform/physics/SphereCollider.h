#pragma once

#include "platform/physics/Collider.h"

namespace tb {

// Scaled by the largest of its object's three scale factors.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void FillShape(ColliderShape& out) const override;
    bool KeepsShape(const ColliderShape& built, ColliderShape& scratch) const override;
    static void Describe(TypeDescriber<SphereCollider>& d);
};

}  // namespace tb
