#pragma once
// Samples clips onto an object's hierarchy. Several clips may be added in one frame with weights
// (a cross-fade); each driven property receives the weighted mean of the clips that drive it, and
// properties no clip drives keep their value. Curves bind to their targets the first time a clip is
// added and stay bound; Rebind() forgets the bindings after the hierarchy changed.
//
// Rotations blend per Euler component, which suits curves authored without wrap-around.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationChannels.h"
#include "platform/animation/AnimationClip.h"

namespace tb {

class GameObject;

class AnimationMixer {
public:
    void Begin();
    void Add(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, float clipTime,
             float weight);
    void Apply();
    void Rebind();

private:
    struct Slot {
        ChannelSetter set;
        float sum = 0;
        float weight = 0;
    };
    struct BoundCurve {
        const AnimationCurve* curve;  // in the clip the binding keeps alive
        int slot;                     // -1 when unbound
        size_t cursor = 0;            // the curve's last key segment, for the next frame's sample
    };
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;  // kept alive: the binding is keyed by it
        std::vector<BoundCurve> curves;             // one per curve of the clip, in its order
    };
    Binding& Bind(GameObject& root, const std::shared_ptr<const AnimationClip>& clip);

    std::vector<Slot> slots_;
    std::map<std::pair<const GameObject*, std::string>, int> slotIndex_;
    std::vector<Binding> bindings_;
    std::vector<int> touched_;
};

// Calls, in time order, the events of `clip` that the clip time crosses while an unwrapped time
// runs from `from` to `to` under `mode`; `includeFrom` also takes events exactly at `from` (the
// first step after a start). `call` returns false to stop early.
void ForEachCrossedEvent(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom,
                         const std::function<bool(const AnimationEvent&)>& call);

// Sends an event to every component of `target` whose type has the operation; logs once per call
// when none has. Returns false once the target is no longer active (an event may hide it).
bool SendAnimationEvent(GameObject& target, const AnimationEvent& event, const std::string& clipName);

}  // namespace tb
