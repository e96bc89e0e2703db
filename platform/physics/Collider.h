#pragma once
// The base of every collider. A collider belongs to the nearest Rigidbody on its object or above
// it; without one it is a static collider. Either way it follows its object's transform at every
// physics step, so colliders on chunks that the track moves stay where they are drawn. It takes
// part while it is enabled on an active object; its layer is its object's layer. Changes to its
// fields, and to transforms, reach the simulation at the next physics step.

#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit on both objects) and never pushes.
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    Vec3 center{};

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World bounds from the current transform.
    Bounds bounds() const;
    int layer() const;

    // The shape in the object's local space (without its scale).
    virtual void FillShape(ColliderShape& out) const = 0;
    // Whether FillShape, on a reset shape, would give `built` again; when not, `scratch` holds
    // what it gives now. The physics asks every collider at every step, so the common kinds
    // answer from their own fields.
    virtual bool KeepsShape(const ColliderShape& built, ColliderShape& scratch) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void DescribeCommon(TypeDescriber<T>& d) {
        d.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

private:
    friend class BulletWorld;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace tb
