#pragma once

#include "platform/physics/Collider.h"

namespace tb {

// A ramp inside the box `size` around `center`: its bottom is the box's bottom, its top edge is
// the top of the +z face. It rises towards +z, so the hero, which meets the -z end first as the
// track brings the ramp closer, runs up it.
class WedgeCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    void FillShape(ColliderShape& out) const override;
    static void Describe(TypeDescriber<WedgeCollider>& d);
};

}  // namespace tb
