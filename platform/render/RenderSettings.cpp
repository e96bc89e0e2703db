/*
 * Registers enabled settings in a per-type list, hands out an engine's first one and computes how
 * much of a surface's colour survives the fog.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

RenderSettings* RenderSettings::Active(const Engine& engine) {
    return ComponentList<RenderSettings>::First(engine);
}
float RenderSettings::FogKeep(float distance) const {
    if (!fog) return 1;
    // Without a positive span the division below would hit zero or turn the fog round, so it
    // becomes a hard step.
    if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 0.0f : 1.0f;
    // From 70 to 130, a distance of 100 keeps 30 / 60 = 0.5.
    return Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
}
void RenderSettings::OnEnable() { ComponentList<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { ComponentList<RenderSettings>::Remove(this); }
void RenderSettings::Describe(TypeDescriber<RenderSettings>& d) {
    d.Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("skybox", &RenderSettings::skybox);
}

TB_COMPONENT(RenderSettings)

}  // namespace tb
