#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

enum class CapsuleDirection { x, y, z };

// A cylinder with rounded ends along `direction`; `height` runs from end to end, caps included,
// and is never less than the diameter.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::y;

    void FillShape(ColliderShape& out) const override;
    static void Describe(TypeDescriber<CapsuleCollider>& d);
};

}  // namespace tb

TB_ENUM_NAMES(tb::CapsuleDirection, "x", "y", "z")
