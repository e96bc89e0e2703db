/*
 * Starts a sound together with the particle systems of the direct children, and reports from the
 * first child alone whether the effect is still running.
 */
#include "presentation/PlayParticle.h"

#include "platform/render/ParticleSystem.h"
#include "state/Modules.h"

namespace tb {

// Without children, or without a particle system on the first, the effect counts as finished.
bool PlayParticle::IsPlay() const {
    const auto& children = gameObject()->children();
    if (children.empty()) return false;
    const ParticleSystem* p = children.front()->GetComponent<ParticleSystem>();
    return p && p->isPlaying();
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (GameObject* child : gameObject()->children()) {
        // Children without a particle system are skipped.
        if (auto* p = child->GetComponent<ParticleSystem>()) p->Play();
    }
}

void PlayParticle::Describe(TypeDescriber<PlayParticle>& d) {
    d.Field("audioPlay", &PlayParticle::audioPlay);
    d.Operation("Play", &PlayParticle::Play);
}

TB_COMPONENT(PlayParticle)

}  // namespace tb
