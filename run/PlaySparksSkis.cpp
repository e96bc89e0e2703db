/*
 * Restarts the spark effect on the side the caller names; a side with no particle system set is
 * ignored.
 */
#include "run/PlaySparksSkis.h"

#include "platform/scene/GameObject.h"

namespace tb {

void PlaySparksSkis::PlayParticle(bool leftSide) {
    ParticleSystem* sparks = (leftSide ? parLeft : parRight).Get();
    if (!sparks) return;
    // The effect's own children (glow, embers) restart with it.
    std::vector<ParticleSystem*> all = sparks->gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    // Two passes, so that every system has been stopped before the first one starts again.
    for (ParticleSystem* p : all) p->Stop();
    for (ParticleSystem* p : all) p->Play();
}

void PlaySparksSkis::Describe(TypeDescriber<PlaySparksSkis>& d) {
    d.Field("parLeft", &PlaySparksSkis::parLeft).Field("parRight", &PlaySparksSkis::parRight);
    d.Operation("PlayParticle", &PlaySparksSkis::PlayParticle);
}

TB_COMPONENT(PlaySparksSkis)

}  // namespace tb
