/*
 * Recolours a finished mesh in two passes: the first finds its extent along the chosen axis, the
 * second blends each vertex by its place in that extent.
 */
#include "platform/ui/Gradient.h"

#include <algorithm>

namespace tb {

void Gradient::ModifyMesh(UIMesh& mesh) const {
    // An empty mesh has no minimum or maximum to dereference below.
    if (mesh.empty()) return;
    const bool vertical = GradientType == Type::Vertical;
    auto along = [vertical](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };
    const auto [low, high] = std::minmax_element(
        mesh.begin(), mesh.end(), [&](const UIVertex& a, const UIVertex& b) { return along(a) < along(b); });
    const float smallest = along(*low);
    const float span = along(*high) - smallest;
    for (UIVertex& v : mesh) {
        // With y from 10 to 30 and Offset 0.25, a vertex at 20 gets 0.5 - 0.25 = 0.25, a quarter
        // of the way to StartColor.
        const float t = span > 0 ? Clamp01((along(v) - smallest) / span - Offset) : 0.0f;
        const float alpha = v.color.a;
        v.color = {Lerp(EndColor.r, StartColor.r, t), Lerp(EndColor.g, StartColor.g, t),
                   Lerp(EndColor.b, StartColor.b, t), Lerp(EndColor.a, StartColor.a, t) * alpha};
    }
}

void Gradient::Describe(TypeDescriber<Gradient>& d) {
    d.Field("GradientType", &Gradient::GradientType)
        .Field("Offset", &Gradient::Offset)
        .Field("StartColor", &Gradient::StartColor)
        .Field("EndColor", &Gradient::EndColor);
}

TB_COMPONENT(Gradient)

}  // namespace tb
