#pragma once
// The blob shadow under a hero model: every frame while the menu or the end-of-run page is shown,
// a ray straight down from `pointRaycast` finds the ground within 50 units and the shadow sits on
// it, 0.1 above; over nothing, and while the bonus road is being set up, it hides. The shadow is
// made from `fakeShadow` the first time ground is found, under the page that shows the hero, so
// whoever replaces a hero model removes its shadow first (RemoveShadow).

#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class ShadowFixed : public Component {
public:
    static constexpr float kRayLength = 50;
    static constexpr float kLift = 0.1f;

    Handle<GameObject> fakeShadow;
    Handle<GameObject> pointRaycast;
    LayerMask colliderAllow;
    Handle<GameObject> shadowShow;

    void RemoveShadow();
    void SetActiveShadow(bool value);

    void Update() override;
    static void Describe(TypeDescriber<ShadowFixed>& d);
};

}  // namespace tb
