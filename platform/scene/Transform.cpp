/*
 * Stores local values and works out world values by walking up the parents at each call, with no
 * world pose kept. Rotation has two forms, the angles as written and a quaternion, and two flags
 * tell which is current; the quaternion may lag only while the angles are exact. World setters
 * convert into the parent's space and store the local result, and each write raises version_.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace tb {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::RefreshRotation() const {
    localRotation_ = Quat::Euler(localEuler_);
    rotationStale_ = false;
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    eulerExact_ = false;
    rotationStale_ = false;
    unturned_ = localRotation_ == Quat{};
    ++version_;
}

Vec3 Transform::localEulerAngles() const {
    return eulerExact_ ? localEuler_ : localRotation_.ToEuler();  // stale only while exact
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    eulerExact_ = true;
    rotationStale_ = true;
    unturned_ = degrees == Vec3{};  // zero angles make exactly the identity
    ++version_;
}

Quat Transform::rotation() const {
    Quat q = localRotation();
    for (const Transform* p = parent(); p; p = p->parent()) {
        // An outer turn multiplies from the left, giving root * ... * parent * local; unturned
        // levels would change nothing and are skipped.
        if (!p->unturned_) q = p->localRotation() * q;
    }
    return q;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vec3 Transform::eulerAngles() const {
    const Transform* p = parent();
    // Under an unturned parent the local angles are the world angles, so they come back as written
    // instead of passing through the quaternion.
    if (!p || p->rotation() == Quat{}) return localEulerAngles();
    return rotation().ToEuler();
}

void Transform::SetEulerAngles(Vec3 degrees) {
    const Transform* p = parent();
    if (!p || p->rotation() == Quat{}) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(Quat::Euler(degrees));
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        if (!p->unitScale_) s = Vec3::Scale(p->localScale_, s);
    }
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 v = local;
    for (const Transform* t = this; t; t = t->parent()) v = t->ToParent(v);
    return v;
}

// Recurses to the root first, then undoes ToParent level by level on the way back: position, turn,
// scale. An axis scaled to 0 has no inverse and yields 0: with no turn, position (1, 0, 0) and
// scale (2, 1, 0), the point (5, 3, 4) becomes (2, 3, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    if (onlyMoves()) return inParent - localPosition_;
    Vec3 v = localRotation().Inverse() * (inParent - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    ++version_;
}

}  // namespace tb
