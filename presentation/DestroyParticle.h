#pragma once
// A one-shot effect: at start it plays its sound (or one of `listSound`) on a free player, a coin
// sound when the clip is "EatCoin", and destroys its object `timeMore` seconds after its particle
// system's duration; a negative `timeMore` keeps the object.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class DestroyParticle : public Component {
public:
    AudioClipRef sound;
    std::vector<AudioClipRef> listSound;
    float timeMore = 0;

    void Start() override;
    static void Describe(TypeDescriber<DestroyParticle>& d);
};

// The target of an animation event that hides the animated object.
class DisableMe : public Component {
public:
    void DisableObjects();
    static void Describe(TypeDescriber<DisableMe>& d);
};

}  // namespace tb
