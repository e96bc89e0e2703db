#pragma once
// A pooled pick-up effect: a sound and the particle systems of its children, started together.
// The pools of the elevated item rows reuse an effect once its first child has stopped playing.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class PlayParticle : public Component {
public:
    AudioClipRef audioPlay;

    // Whether the particle system on the first child still plays.
    bool IsPlay() const;
    // Plays the sound on a free player of the pool (as a coin sound, rising in pitch in quick
    // series, when `isCoins`) and starts the particle system of every child.
    void Play(bool isCoins);

    static void Describe(TypeDescriber<PlayParticle>& d);
};

}  // namespace tb
