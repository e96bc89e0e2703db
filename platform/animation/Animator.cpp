/*
 * Plays a controller's states by moving clip times forward, blending the poses through the mixer,
 * sending the events that were crossed and then looking for a transition. Advance does this in a
 * fixed order each frame, so event receivers see the new pose, and a state entered at the end of a
 * step is first sampled in the next one. State indices are valid only for the controller in
 * entered_. A generation counter tells a running step that an event has changed the state.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {

void Animator::Describe(TypeDescriber<Animator>& d) {
    d.Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
    // Operations are called by name, also from clip events. "Play" goes to PlayState, which takes
    // just the state name and starts at time 0.
    d.Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::PlayState);
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger is either set or not: setting it twice before it is used still allows only one
    // transition.
    if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = controller ? controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator on " + gameObject()->Path() + " has no state '" + std::string(stateName) +
                     "'");
        return false;
    }
    Enter(index, normalizedTime);
    return true;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    // After the controller is swapped, current_ still indexes the old one's states, so nothing is
    // reported until Advance or Play enters the new one.
    if (!controller || controller.get() != entered_ || current_ < 0) return none;
    return controller->states[static_cast<size_t>(current_)].name;
}

const std::string& Animator::nextStateName() const {
    static const std::string none;
    if (!controller || controller.get() != entered_ || next_ < 0) return none;
    return controller->states[static_cast<size_t>(next_)].name;
}

float Animator::StateLength(int state) const {
    const auto& clip = controller->states[static_cast<size_t>(state)].clip;
    if (!clip) return 1.0f;
    // The floor keeps the division in normalizedTime() finite for a clip of length zero.
    return std::max(clip->length, 1e-4f);
}

float Animator::SampleTime(int state, float time) const {
    const auto& clip = controller->states[static_cast<size_t>(state)].clip;
    if (!clip) return 0;
    // Inside a state machine a clip that does not repeat holds its last frame.
    WrapMode mode = clip->wrapMode == WrapMode::once ? WrapMode::hold : clip->wrapMode;
    return AnimationClip::WrapTime(time, clip->length, mode);
}

float Animator::normalizedTime() const {
    if (!controller || controller.get() != entered_ || current_ < 0) return 0;
    return time_ / StateLength(current_);
}

// Makes a state current at once and drops any fade in progress. The start is given in clip
// lengths: 0.5 in a 2 second clip sets time_ to 1. Marking it fresh lets events exactly at the
// start time fire.
void Animator::Enter(int state, float normalizedTime) {
    entered_ = controller.get();
    current_ = state;
    time_ = normalizedTime * StateLength(state);
    fresh_ = true;
    next_ = -1;
    fadeElapsed_ = fadeDuration_ = 0;
    ++generation_;
}

bool Animator::TransitionReady(const AnimatorTransitionData& t) const {
    for (const auto& trigger : t.triggers) {
        if (!IsTriggerSet(trigger)) return false;
    }
    // Exit time is measured on the current state, for any-state transitions too. At 1.5 seconds in
    // a 2 second clip the value is 0.75, so an exitTime of 1 is not reached yet.
    return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

bool Animator::TryTransitions() {
    const AnimatorTransitionData* chosen = nullptr;
    for (const auto& t : controller->transitions) {  // any-state transitions first
        if (t.from == -1 && (t.to != current_ || t.toSelf) && TransitionReady(t)) {
            chosen = &t;
            break;
        }
    }
    for (size_t i = 0; !chosen && i < controller->transitions.size(); ++i) {
        const auto& t = controller->transitions[i];
        if (t.from == current_ && TransitionReady(t)) chosen = &t;
    }
    if (!chosen) return false;
    // Only the chosen transition's triggers are used up; others stay set and may fire a later one.
    for (const auto& trigger : chosen->triggers) ResetTrigger(trigger);
    if (chosen->duration <= 0) {
        Enter(chosen->to, chosen->offset);
    } else {
        // The current state stays current and keeps playing during the fade; Advance promotes
        // next_ when the fade is over.
        next_ = chosen->to;
        nextTime_ = chosen->offset * StateLength(next_);
        nextFresh_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = chosen->duration;
        ++generation_;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    // Covers the first run as well as a controller assigned or swapped while enabled.
    if (controller.get() != entered_ || current_ < 0) Enter(controller->defaultState, 0);
    const AnimatorController& c = *controller.get();
    // The animator's speed scales fades as well as clips: at speed 2, a 0.2 second fade takes 0.1
    // seconds. A state's own speed affects its clip time only.
    const float dt = seconds * speed;

    struct Step {
        // Shared ownership keeps the clip alive while its events run code that may replace the
        // controller.
        std::shared_ptr<const AnimationClip> clip;
        float from, to;
        bool fresh;
    };
    Step steps[2];
    int stepCount = 0;
    auto advance = [&](int state, float& time, bool& fresh) {
        const auto& data = c.states[static_cast<size_t>(state)];
        float from = time;
        time += dt * data.speed;
        // Records the unwrapped span, which the event search needs to find wraps. There are two
        // places, for the current and the next state; a state without a clip has no events to
        // send.
        if (data.clip) steps[stepCount++] = {data.clip, from, time, fresh};
        fresh = false;
    };
    advance(current_, time_, fresh_);
    float blend = 0;
    if (next_ >= 0) {
        advance(next_, nextTime_, nextFresh_);
        fadeElapsed_ += dt;
        blend = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    }

    mixer_.Begin();
    mixer_.Add(*gameObject(), c.states[static_cast<size_t>(current_)].clip, SampleTime(current_, time_),
               1 - blend);
    if (next_ >= 0)
        mixer_.Add(*gameObject(), c.states[static_cast<size_t>(next_)].clip, SampleTime(next_, nextTime_),
                   blend);
    mixer_.Apply();

    // An event may destroy this animator or call Play on it. The handle and the saved generation
    // are tested before each event and after each clip, and members are not touched once the
    // handle is empty.
    Handle<Component> self(this);
    const unsigned generation = generation_;
    for (int i = 0; i < stepCount; ++i) {
        const Step& st = steps[i];
        WrapMode mode = st.clip->wrapMode == WrapMode::once ? WrapMode::hold : st.clip->wrapMode;
        bool alive = true;
        ForEachCrossedEvent(*st.clip, mode, st.from, st.to, st.fresh, [&](const AnimationEvent& e) {
            if (!self.Get() || generation_ != generation) return false;
            alive = SendAnimationEvent(*gameObject(), e, st.clip->name) && self.Get() && isActiveAndEnabled();
            return alive;
        });
        // An event that hid the object, disabled this animator or changed its state ends the step.
        if (!alive || !self.Get() || generation_ != generation) return;
    }

    // Time and freshness carry over, so the new state continues from where the fade brought it
    // instead of starting again.
    if (next_ >= 0 && blend >= 1) {
        current_ = next_;
        time_ = nextTime_;
        fresh_ = nextFresh_;
        next_ = -1;
        ++generation_;
    }
    // At most one transition starts per step and none during a fade, so a trigger set mid-fade
    // waits until the fade has ended.
    if (next_ < 0) TryTransitions();
}

void Animator::OnEnable() {
    if (controller)
        Enter(controller->defaultState, 0);
    else
        current_ = -1;
}

void Animator::OnDisable() { triggers_.clear(); }

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::unscaledTime ? engine().time.unscaledDeltaTime
                                                           : engine().time.deltaTime);
}

TB_COMPONENT(Animator)

}  // namespace tb
