#pragma once
// The balloon ride's air, on the main camera: the higher the hero, the closer the fog and the
// fainter the painted city behind the track. Enabled only for the ride; the landing and the
// menu's reset put the normal fog back (ResetValue) and disable it.

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class ChangeHeightFog : public Component {
public:
    float maxHeight = 50;
    Vec2 fogOrigin{70, 130};
    Vec2 fogMinValue{0, 30};
    MaterialRef matBGFakeCity;
    Color colorOrigin{1, 1, 1, 1};

    // The fog and the backdrop for a hero at `height` (the ride's rule, without its conditions).
    void ApplyHeight(float height);
    void ResetValue();

    void FixedUpdate() override;
    static void Describe(TypeDescriber<ChangeHeightFog>& d);
};

}  // namespace tb
