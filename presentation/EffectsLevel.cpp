/*
 * Turns the effects setting into one emission scale, set on ParticleSystem as a whole and not on
 * single systems. Because that scale is static and outlives this component, OnDisable has to put
 * it back to 1.
 */
#include "presentation/EffectsLevel.h"

#include "platform/render/ParticleSystem.h"
#include "state/Modules.h"

namespace tb {

// Levels of 2 and above share the low value, so 3 also gives 0.3 by default; 0 and below give the
// full amount.
float EffectsLevel::ShareFor(int reducedEffect) const {
    if (reducedEffect >= 2) return shareLow;
    return reducedEffect == 1 ? shareMedium : 1.0f;
}

void EffectsLevel::OnEnable() { ParticleSystem::SetEmissionScale(ShareFor(Modules::reducedEffect)); }
// Read every frame: the settings dialog changes the level at any time.
void EffectsLevel::Update() { ParticleSystem::SetEmissionScale(ShareFor(Modules::reducedEffect)); }
void EffectsLevel::OnDisable() { ParticleSystem::SetEmissionScale(1); }

void EffectsLevel::Describe(TypeDescriber<EffectsLevel>& d) {
    d.Field("shareMedium", &EffectsLevel::shareMedium).Field("shareLow", &EffectsLevel::shareLow);
}

TB_COMPONENT(EffectsLevel)

}  // namespace tb
