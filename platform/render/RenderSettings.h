#pragma once
// The look of the scene's air: linear fog, the ambient light and the sky. One component in the
// scene holds them; without one there is no fog, a soft ambient light and the camera's own sky.
// Game code changes the fog distances at run time (the balloon ride thickens the fog).

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace tb {

class RenderSettings : public Component {
public:
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStartDistance = 70;
    float fogEndDistance = 130;
    Color ambientLight{0.45f, 0.45f, 0.5f, 1};
    MaterialRef skybox;

    // The first enabled settings of an engine, or nullptr.
    static RenderSettings* Active(const Engine& engine);
    // Linear fog: 1 keeps the surface colour, 0 is all fog, at `distance` along the view.
    float FogKeep(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<RenderSettings>& d);
};

}  // namespace tb
