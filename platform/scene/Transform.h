#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// from the parent chain on demand. Euler angles read back exactly what was written.

#include <cstdint>

#include "platform/core/Math.h"

namespace tb {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++version_;
    }
    Quat localRotation() const {
        if (rotationStale_) RefreshRotation();
        return localRotation_;
    }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        unitScale_ = s == Vec3{1, 1, 1};
        ++version_;
    }
    // No turn and a unit scale: a point in this space is the parent's point moved by the local
    // position, exactly (the full product gives the same floats). Most levels of a scene are so.
    bool onlyMoves() const { return unturned_ && unitScale_; }
    // A point of this space in the parent's space.
    Vec3 ToParent(Vec3 v) const {
        return onlyMoves() ? v + localPosition_
                           : localRotation() * Vec3::Scale(localScale_, v) + localPosition_;
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    // The world scale, ignoring any rotation between the levels.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    // Counts the writes to the local values and the changes of parent (a write of the same value
    // counts too). It only grows, so the sum over the chain of parents changes whenever any world
    // value below could have: a world pose cached with that sum is still right while the sum and
    // the chain are the same, which a reader checks without any arithmetic on the poses.
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    // Out of line, so that reading a rotation that is up to date stays a load wherever it is read.
    void RefreshRotation() const;
    friend class Engine;
    GameObject* owner_;
    Vec3 localPosition_{};
    // An animation writes one angle at a time; the rotation is worked out once, when it is read.
    mutable Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{};
    bool eulerExact_ = true;              // localEuler_ holds what was last written
    mutable bool rotationStale_ = false;  // localRotation_ lags localEuler_
    bool unturned_ = true;                // the rotation is the identity
    bool unitScale_ = true;
    uint64_t version_ = 0;
};

}  // namespace tb
