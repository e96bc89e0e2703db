/*
 * Keeps every enabled light in a list that Active searches per engine; OnEnable and OnDisable must
 * stay paired, or a disabled light would still be found.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

Light* Light::Active(const Engine& engine) { return ComponentList<Light>::First(engine); }
void Light::OnEnable() { ComponentList<Light>::Add(this); }
void Light::OnDisable() { ComponentList<Light>::Remove(this); }
void Light::Describe(TypeDescriber<Light>& d) {
    d.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

TB_COMPONENT(Light)

}  // namespace tb
