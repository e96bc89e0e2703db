/*
 * Applies an object's enabled mesh modifiers in component order, each working on the result of the
 * one before, and tests points against the rectangles of the last layout.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/MeshModifier.h"

namespace tb {

void Graphic::ModifyMesh(UIMesh& mesh) const {
    if (mesh.empty()) return;
    for (const auto& c : gameObject()->components()) {
        if (auto* m = dynamic_cast<const MeshModifier*>(c.get()); m && m->enabled()) m->ModifyMesh(mesh);
    }
}

bool Graphic::HitTest(Vec2 p) const {
    if (!visible || !isActiveAndEnabled()) return false;
    // A point in a masked-off part misses, even inside the element's own rectangle.
    if (clipped && !clipRect.Contains(p)) return false;
    return screenRect.Contains(p);
}

}  // namespace tb
