#pragma once
// The scene's directional light: it shines along its object's forward axis. Lit materials add
// the ambient light of the render settings; a scene without any light shows them at full colour.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace tb {

class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    // The first enabled light of an engine, or nullptr.
    static Light* Active(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<Light>& d);
};

}  // namespace tb
