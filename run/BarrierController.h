#pragma once
// An obstacle that the track re-arms each time it lays its chunk down: it decides whether it shows,
// or its alternative instead (a standing bus for a driving one), and, once shown, drives towards
// the hero on its own as the track carries it, sounds its horn once when it comes close to a hero
// in its lane, and hides itself once it is far enough behind the hero.
//
// The chunk reaches it by name (CallStart); a clearance around the hero (a revival, a hoverboard
// lost) calls ResetBarrier before hiding it.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class BarrierController final : public Component {
public:
    float lengthBarrier = 0;         // along z
    int percentShow = 100;           // chance that it shows when its chunk is laid down
    float speedMove = 0;             // z per physics step at speedGame 1; negative drives towards the hero
    Handle<GameObject> objectOther;  // shown when this one is not
    float farMoreHide = 0;           // how much further behind the hero it stays before it hides
    Handle<GameObject> listLights;   // switched on with the horn
    AudioClipRef audioHorn;
    int percentPlay = 100;    // chance of the horn
    float distancePlay = 70;  // z at which the horn is decided
    bool statusPlay = false;  // the horn has been decided for this appearance
    bool startNow = false;    // shown and allowed to drive

    void CallStart();
    void ResetBarrier() { startNow = false; }
    void FixedUpdate() override;

    static void Describe(TypeDescriber<BarrierController>& d);

private:
    bool HiddenByPlacement() const;
    void ShowInstead();
    void SoundHorn();
};

}  // namespace tb
