#pragma once
// A colour gradient over an interface element: every vertex of its mesh takes the blend from
// EndColor at the bottom (left) to StartColor at the top (right), shifted by Offset. The texts of
// the banners wear it. A mesh whose vertices all share the coordinate takes EndColor.
//
// The blend replaces the vertex colour; the vertex's alpha stays multiplied in, so a CanvasGroup
// fade and the element's own alpha still apply.
//
//     { "type": "Gradient", "GradientType": "Vertical", "StartColor": "#ffffff", "EndColor": "#43c45a" }

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/MeshModifier.h"

namespace tb {

class Gradient : public MeshModifier {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    Color StartColor{1, 1, 1, 1};
    Color EndColor{0, 0, 0, 1};

    void ModifyMesh(UIMesh& mesh) const override;

    static void Describe(TypeDescriber<Gradient>& d);
};

}  // namespace tb

TB_ENUM_NAMES(tb::Gradient::Type, "Vertical", "Horizontal")
