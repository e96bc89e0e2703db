/*
 * Ties a collider to the simulation: enabling adds it to its engine's Bullet world, and disabling
 * takes it out of the world its proxy names, or does nothing without a proxy.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace tb {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

Rigidbody* Collider::attachedRigidbody() const {
    // The proxy's body is a cached answer, used only while the attachment is not dirty. Otherwise
    // the walk below starts at the collider's own object and passes over bodies that are disabled
    // or inactive.
    if (proxy_ && !proxy_->attachmentDirty) return proxy_->body ? proxy_->body->rigidbody : nullptr;
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    ColliderShape shape;
    FillShape(shape);
    const Transform& t = gameObject()->transform();
    return WorldBounds(shape, t.position(), t.rotation(), t.lossyScale());
}

bool Collider::KeepsShape(const ColliderShape& built, ColliderShape& scratch) const {
    scratch.Reset();
    FillShape(scratch);
    return scratch == built;
}

int Collider::layer() const { return gameObject()->layer; }

void Collider::OnEnable() { PhysicsWorld::Of(engine()).bullet().Add(*this); }

void Collider::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

}  // namespace tb
