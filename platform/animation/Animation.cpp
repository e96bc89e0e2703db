/*
 * Plays named clips on a game object, with one AnimationState per name, and blends the enabled
 * ones by weight. Play, CrossFade and Stop only change states; Update calls Advance, which moves
 * times and weights, feeds the enabled states to the mixer, applies the pose and then sends the
 * events that were crossed. States are built from clip and clips in Awake, or earlier if a name
 * lookup misses. A state's generation number rises when it starts or stops, which tells Advance
 * that a handler changed a state whose events it is still sending.
 */
#include "platform/animation/Animation.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {

void Animation::Describe(TypeDescriber<Animation>& d) {
    d.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("unscaledTime", &Animation::unscaledTime);
    d.Operation("Play", &Animation::PlayByName)
        .Operation("CrossFade", &Animation::CrossFadeByName)
        .Operation("Stop", &Animation::StopAll);
}

void Animation::EnsureStates() {
    auto add = [this](const AnimationClipRef& ref) {
        // A clip that is both the default and in the list gets a single state, because a name
        // already present is skipped.
        if (ref && !State(std::string_view(ref.name()))) AddClip(ref);
    };
    add(clip);
    for (const auto& c : clips) add(c);
}

AnimationState* Animation::State(std::string_view name) {
    for (auto& s : states_) {
        if (s->name == name) return s.get();
    }
    if (!statesBuilt_) {
        statesBuilt_ = true;  // before EnsureStates, which looks names up again
        EnsureStates();
        return State(name);
    }
    return nullptr;
}

// Does not build missing states; one that has not been built cannot be playing, so IsPlaying still
// answers correctly.
const AnimationState* Animation::State(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

// Matches by name alone, so a different clip with the same name yields the existing state, with
// its old clip.
AnimationState* Animation::State(const AnimationClipRef& ref) {
    if (!ref) return nullptr;
    if (AnimationState* s = State(std::string_view(ref.name()))) return s;
    return AddClip(ref);
}

AnimationState* Animation::AddClip(const AnimationClipRef& ref, const std::string& name) {
    if (!ref) return nullptr;
    std::string stateName = name.empty() ? ref.name() : name;
    for (auto& s : states_) {
        if (s->name == stateName) {
            // Only the clip is swapped: time, weight and wrap mode stay as they were.
            s->clip = ref.shared();
            return s.get();
        }
    }
    auto s = std::make_unique<AnimationState>();
    s->name = stateName;
    s->clip = ref.shared();
    s->wrapMode = ref->wrapMode;
    states_.push_back(std::move(s));
    return states_.back().get();
}

void Animation::StartState(AnimationState& s) {
    if (!s.enabled) {
        s.enabled = true;
        s.fresh_ = true;
    }
    ++s.generation_;
}

bool Animation::Play() {
    if (!clip) return false;
    return Play(std::string_view(clip.name()));
}

// Stops and rewinds every other state at once. The target is not rewound: if it is already playing
// it carries on from its current time, at full weight and with any fade cancelled.
bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) {
        Log::Warning("Animation on " + gameObject()->Path() + " has no clip '" + std::string(name) + "'");
        return false;
    }
    for (auto& s : states_) {
        if (s.get() == target) continue;
        if (s->enabled) ++s->generation_;
        s->enabled = false;
        s->time = 0;
    }
    bool wasPlaying = target->enabled;
    StartState(*target);
    if (!wasPlaying) target->fresh_ = true;
    target->weight = 1;
    target->fadeTarget_ = 1;
    target->fadeSpeed_ = 0;
    return true;
}

bool Animation::Play(const AnimationClipRef& ref) {
    // Called for its side effect: it adds the clip if no state has its name yet, so that the
    // lookup by name succeeds.
    if (!State(ref)) return false;
    return Play(std::string_view(ref.name()));
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = State(name);
    if (!target) {
        Log::Warning("Animation on " + gameObject()->Path() + " has no clip '" + std::string(name) + "'");
        return false;
    }
    if (fadeLength <= 0) return Play(name);
    // A full change of weight takes fadeLength: 0.25 seconds gives a speed of 4 per second. A
    // length of 0 has already gone to Play, so there is no division by zero.
    float speed = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->fadeTarget_ = 0;
        s->fadeSpeed_ = speed;
    }
    // A target that is already playing keeps its time and weight and fades up from there, which
    // avoids a jump when a fade is reversed halfway.
    if (!target->enabled) {
        StartState(*target);
        target->weight = 0;
    }
    target->fadeTarget_ = 1;
    target->fadeSpeed_ = speed;
    return true;
}

bool Animation::CrossFade(const AnimationClipRef& ref, float fadeLength) {
    if (!State(ref)) return false;
    return CrossFade(std::string_view(ref.name()), fadeLength);
}

void Animation::Stop() {
    for (auto& s : states_) {
        if (s->enabled) ++s->generation_;
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        if (s->enabled) ++s->generation_;
        s->enabled = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    for (const auto& s : states_) {
        if (s->enabled) return true;
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->enabled;
}

// Applies the pose for the current times without moving them and without sending events.
void Animation::Sample() {
    mixer_.Begin();
    for (auto& s : states_) {
        if (s->enabled)
            mixer_.Add(*gameObject(), s->clip, AnimationClip::WrapTime(s->time, s->length(), s->wrapMode),
                       s->weight);
    }
    mixer_.Apply();
}

void Animation::Advance(float seconds) {
    // The list is kept between frames so that a frame allocates nothing; it is taken out while
    // in use, as an event may advance this component again.
    std::vector<Step> steps = std::move(steps_);
    steps.clear();
    mixer_.Begin();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        float from = s.time;
        s.time += seconds * s.speed;
        if (s.fadeSpeed_ > 0) {
            // At speed 4 and a step of 0.1 seconds, a weight of 0.5 goes to 0.9 and then stops at
            // 1. MoveTowards lands exactly on the target, which the equality test below depends
            // on.
            s.weight = MoveTowards(s.weight, s.fadeTarget_, s.fadeSpeed_ * seconds);
            if (s.weight == s.fadeTarget_) s.fadeSpeed_ = 0;
        }
        bool fadedOut = s.fadeTarget_ == 0 && s.weight <= 0;
        // A clip played backwards ends at 0 instead of at its length. Other wrap modes run until
        // they are stopped or faded out.
        bool ended = s.wrapMode == WrapMode::once && (s.speed >= 0 ? s.time >= s.length() : s.time <= 0);
        // Added before the state is switched off below, so the final pose still reaches the object
        // in this frame.
        mixer_.Add(*gameObject(), s.clip, AnimationClip::WrapTime(s.time, s.length(), s.wrapMode), s.weight);
        steps.push_back({&s, from, s.time, s.fresh_, 0});
        s.fresh_ = false;
        if (ended || fadedOut) {
            // A once clip stops on its last pose; its final events still fire below.
            s.enabled = false;
            s.time = 0;
            s.weight = 1;
            s.fadeTarget_ = 1;
            s.fadeSpeed_ = 0;
            ++s.generation_;
        }
        // Taken after the increment above, so a clip that ended in this step still sends its last
        // events, while a restart by a handler makes the numbers differ.
        steps.back().generation = s.generation_;
    }
    // The pose is applied before the events go out, so handlers see the object where this step put
    // it.
    mixer_.Apply();

    Handle<Component> self(this);
    for (const Step& st : steps) {
        // Most clips have no events: no name copy and no callback for them.
        if (st.state->clip->events.empty()) continue;
        const std::string clipName = st.state->name;
        bool alive = true;
        ForEachCrossedEvent(
            *st.state->clip, st.state->wrapMode, st.from, st.to, st.fresh, [&](const AnimationEvent& e) {
                // A changed generation ends the events of this clip only and the loop goes on to
                // the next. A destroyed or disabled component sets alive to false, or empties
                // self, and ends the whole pass.
                if (!self.Get() || st.state->generation_ != st.generation) return false;
                alive = SendAnimationEvent(*gameObject(), e, clipName) && self.Get() && isActiveAndEnabled();
                return alive;
            });
        // After a handler has destroyed the component no member may be touched, so the list is not
        // handed back here.
        if (!alive || !self.Get()) return;
    }
    steps_ = std::move(steps);
}

void Animation::Awake() {
    statesBuilt_ = true;
    EnsureStates();
}

// Runs at each enabling, so the default clip starts again whenever the component is switched back
// on.
void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    Advance(unscaledTime ? engine().time.unscaledDeltaTime : engine().time.deltaTime);
}

TB_COMPONENT(Animation)

}  // namespace tb
