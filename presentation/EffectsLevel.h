#pragma once
// Follows the effects setting: at the medium and low levels every particle system emits a share of
// its authored particles (the costly effects themselves, the sky's turn, the coins' reveal sparkle
// and the two-sided track pieces, read the setting where they run).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class EffectsLevel : public Component {
public:
    float shareMedium = 0.6f;  // of the particles at the medium level (reducedEffect 1)
    float shareLow = 0.3f;     // and at the low level (2 or more)

    // The share of the particles at that effects level.
    float ShareFor(int reducedEffect) const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<EffectsLevel>& d);
};

}  // namespace tb
