/*
 * Plays one sound at start and schedules the removal of its own object, while the separate
 * DisableMe only deactivates its object when its operation is called.
 */
#include "presentation/DestroyParticle.h"

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/EffectRandom.h"
#include "state/Modules.h"

namespace tb {

void DestroyParticle::Start() {
    // A non-empty list overrides `sound`. The integer Range leaves out its upper end, so three
    // clips give indices 0 to 2.
    if (!listSound.empty())
        sound = listSound[static_cast<size_t>(EffectRandom::Range(0, static_cast<int>(listSound.size())))];
    if (sound) Modules::PlayAudioClipFree(sound, sound->name == "EatCoin");
    if (timeMore < 0) return;
    const ParticleSystem* particles = GetComponent<ParticleSystem>();
    // Without a particle system the duration counts as 0. With a duration of 1.5 and timeMore 0.5
    // the object goes after 2 seconds.
    engine().Destroy(gameObject(), timeMore + (particles ? particles->duration : 0.0f));
}

void DestroyParticle::Describe(TypeDescriber<DestroyParticle>& d) {
    d.Field("sound", &DestroyParticle::sound)
        .Field("listSound", &DestroyParticle::listSound)
        .Field("timeMore", &DestroyParticle::timeMore);
}

void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

void DisableMe::Describe(TypeDescriber<DisableMe>& d) {
    d.Operation("DisableObjects", &DisableMe::DisableObjects);
}

TB_COMPONENT(DestroyParticle)
TB_COMPONENT(DisableMe)

}  // namespace tb
