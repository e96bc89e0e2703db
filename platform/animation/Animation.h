#pragma once
// Clip animation of an object and its descendants: named clips, each with a playing state (speed,
// time, wrap mode, weight). Play switches to one clip, CrossFade blends into it; a once clip stops
// at its end and then no longer counts as playing. Events of a playing clip call operations on the
// components of this object. Time advances in the frame update, scaled unless unscaledTime.
//
//     { "type": "Animation", "clip": "hero/idle", "clips": ["hero/run", "hero/jump"],
//       "playAutomatically": true }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClipRef.h"
#include "platform/animation/AnimationMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class AnimationState {
public:
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    float time = 0;  // seconds since the start; a looping clip's time keeps growing
    float weight = 1;
    WrapMode wrapMode = WrapMode::once;
    bool enabled = false;  // playing

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    float fadeTarget_ = 1;
    float fadeSpeed_ = 0;  // weight per second; 0 when not fading
    bool fresh_ = true;    // no step taken since the start: events at the start time still fire
    unsigned generation_ = 0;
};

class Animation final : public Component {
public:
    AnimationClipRef clip;  // the default clip
    std::vector<AnimationClipRef> clips;
    bool playAutomatically = true;  // play the default clip whenever the object becomes active
    bool unscaledTime = false;

    // The state of a clip by name, or null.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;
    // The state of a clip, added to this component when missing; null for an empty ref.
    AnimationState* State(const AnimationClipRef& clip);
    AnimationState* AddClip(const AnimationClipRef& clip, const std::string& name = {});
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Starts the clip and stops every other; a clip already playing goes on from where it is.
    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    bool Play(const AnimationClipRef& clip);
    // Fades the clip in and every other out over `fadeLength` seconds.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    bool CrossFade(const AnimationClipRef& clip, float fadeLength = 0.3f);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Applies the pose of the playing clips at their current times without advancing them.
    void Sample();
    // Advances by `seconds` of this component's clock: the frame update calls it.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Describe(TypeDescriber<Animation>& d);

private:
    void PlayByName(std::string name) { Play(name); }
    void CrossFadeByName(std::string name) { CrossFade(name); }
    void StopAll() { Stop(); }
    void EnsureStates();
    void StartState(AnimationState& s);

    struct Step {
        AnimationState* state;
        float from, to;
        bool fresh;
        unsigned generation;
    };

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Step> steps_;  // the last frame's, kept for its capacity
    AnimationMixer mixer_;
    bool statesBuilt_ = false;
};

}  // namespace tb
