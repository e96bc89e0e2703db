#pragma once
// Runs an animator controller (AnimatorController.h) on an object: the current state's clip
// animates the object and its descendants, named triggers and exit times move it between states,
// and clip events call operations on this object's components. A trigger stays set until a
// transition uses it or it is reset. Becoming enabled (or the object becoming active) starts again
// in the default state; becoming disabled forgets the triggers. With updateMode unscaledTime the
// animator runs on real time, so dialogs animate while the game is paused.
//
//     { "type": "Animator", "controller": "ui/Dialog", "updateMode": "unscaledTime" }

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationMixer.h"
#include "platform/animation/AnimatorControllerRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

enum class AnimatorUpdateMode { normal, unscaledTime };

class Animator final : public Component {
public:
    AnimatorControllerRef controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::normal;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;
    // Jumps into the state at once, without a transition; false when there is no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    // The state being played ("" without a controller); during a cross-fade, the state it leaves.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // Time in the current state in lengths of its clip; grows past 1 once the clip has run through.
    float normalizedTime() const;
    bool isInTransition() const { return next_ >= 0; }
    const std::string& nextStateName() const;

    // Advances by `seconds` of the animator's clock: the frame update calls it.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeDescriber<Animator>& d);

private:
    void PlayState(std::string name) { Play(name); }
    void Enter(int state, float normalizedTime);
    bool TryTransitions();
    bool TransitionReady(const AnimatorTransitionData& t) const;
    float StateLength(int state) const;
    float SampleTime(int state, float time) const;

    std::vector<std::string> triggers_;
    int current_ = -1;
    float time_ = 0;
    bool fresh_ = true;
    int next_ = -1;  // the state being faded into, or -1
    float nextTime_ = 0;
    bool nextFresh_ = true;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    unsigned generation_ = 0;                      // changes whenever the state changes; stops stale events
    const AnimatorController* entered_ = nullptr;  // the controller current_ indexes into
    AnimationMixer mixer_;
};

}  // namespace tb

TB_ENUM_NAMES(tb::AnimatorUpdateMode, "normal", "unscaledTime")
