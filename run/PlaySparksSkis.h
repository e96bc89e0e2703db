#pragma once
// The sparks on either side of a hoverboard model, played when the rider grinds along a wall.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class PlaySparksSkis : public Component {
public:
    Handle<ParticleSystem> parLeft;
    Handle<ParticleSystem> parRight;

    // Restarts the sparks of one side.
    void PlayParticle(bool leftSide);

    static void Describe(TypeDescriber<PlaySparksSkis>& d);
};

}  // namespace tb
