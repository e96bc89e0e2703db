/*
 * Blends clips into object properties and works out which clip events a time step crosses. A round
 * is Begin, one Add per clip, then Apply: Add gathers weighted samples in slots, and Apply writes
 * each touched slot once. Clips that drive the same property of the same object share a slot,
 * which is what makes them blend. The event functions keep no state and do not use the mixer.
 */
#include "platform/animation/AnimationMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/UnknownNames.h"

namespace tb {

// Only the list is dropped here; sums and weights are zeroed by Apply. Each round with an Add must
// therefore reach Apply before the next Begin, or the leftover weight keeps the slot off the list.
void AnimationMixer::Begin() { touched_.clear(); }

void AnimationMixer::Rebind() {
    // The four go together: bindings and the touched list hold indexes into the slots, and the
    // index map is keyed by object pointers.
    slots_.clear();
    slotIndex_.clear();
    bindings_.clear();
    touched_.clear();
}

AnimationMixer::Binding& AnimationMixer::Bind(GameObject& root,
                                              const std::shared_ptr<const AnimationClip>& clip) {
    // Bindings are found by clip pointer alone, so the root must stay the same until Rebind. The
    // returned reference lasts only until another clip is bound.
    for (Binding& b : bindings_) {
        if (b.clip == clip) return b;
    }
    Binding b;
    b.clip = clip;
    for (const ClipCurve& c : clip->curves) {
        GameObject* target = c.path.empty() ? &root : root.Find(c.path);
        if (!target) {
            Log::Warning("clip '" + clip->name + "': no object '" + c.path + "' under " + root.Path());
            // Slot -1 remembers the failure, so the warning is not repeated each frame.
            b.curves.push_back({&c.curve, -1});
            continue;
        }
        auto key = std::make_pair(static_cast<const GameObject*>(target), c.property);
        auto it = slotIndex_.find(key);
        if (it != slotIndex_.end()) {
            b.curves.push_back({&c.curve, it->second});
            continue;
        }
        ChannelSetter set = AnimationChannels::Resolve(*target, c.property);
        if (!set) {
            Log::Warning("clip '" + clip->name + "': '" + c.property + "' cannot be animated on " +
                         target->Path());
            b.curves.push_back({&c.curve, -1});
            continue;
        }
        int index = static_cast<int>(slots_.size());
        slots_.push_back({std::move(set), 0, 0});
        slotIndex_[key] = index;
        b.curves.push_back({&c.curve, index});
    }
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

void AnimationMixer::Add(GameObject& root, const std::shared_ptr<const AnimationClip>& clip, float clipTime,
                         float weight) {
    if (!clip || weight <= 0) return;
    for (BoundCurve& bc : Bind(root, clip).curves) {
        if (bc.slot < 0) continue;
        Slot& slot = slots_[static_cast<size_t>(bc.slot)];
        // Zero weight marks a slot not yet used in this round, so it is listed once however many
        // clips drive it. This holds because Add turns away weights of zero or less, which also
        // keeps the division in Apply sound.
        if (slot.weight == 0) touched_.push_back(bc.slot);
        slot.sum += bc.curve->Evaluate(clipTime, bc.cursor) * weight;
        slot.weight += weight;
    }
}

void AnimationMixer::Apply() {
    for (int s : touched_) {
        Slot& slot = slots_[static_cast<size_t>(s)];
        // Values 10 at weight 0.25 and 20 at 0.75 give 17.5. A clip alone at 0.25 gives 2.5 / 0.25
        // = 10, its full value.
        float value = slot.sum / slot.weight;
        slot.sum = 0;
        slot.weight = 0;
        slot.set(value);
    }
    touched_.clear();
}

namespace {

// Events with from < time <= to (from <= time with includeFrom), ascending.
bool CallRange(const AnimationClip& clip, float from, float to, bool includeFrom,
               const std::function<bool(const AnimationEvent&)>& call) {
    for (const AnimationEvent& e : clip.events) {
        bool after = includeFrom ? e.time >= from : e.time > from;
        if (after && e.time <= to && !call(e)) return false;
    }
    return true;
}

// Events with from > time >= to (from >= time with includeFrom), descending.
bool CallRangeBackward(const AnimationClip& clip, float from, float to, bool includeFrom,
                       const std::function<bool(const AnimationEvent&)>& call) {
    for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
        bool before = includeFrom ? it->time <= from : it->time < from;
        if (before && it->time >= to && !call(*it)) return false;
    }
    return true;
}

// A huge step over a tiny looping clip would otherwise call its events without end.
constexpr int kMaxCycles = 1000;

}  // namespace

void ForEachCrossedEvent(const AnimationClip& clip, WrapMode mode, float from, float to, bool includeFrom,
                         const std::function<bool(const AnimationEvent&)>& call) {
    if (clip.events.empty()) return;
    const float length = clip.length;
    if (length <= 0 || mode == WrapMode::once || mode == WrapMode::hold) {
        // Clamping makes steps beyond the end empty. With length 0.5, a step from 0.4 to 0.7
        // covers 0.4 to 0.5 and sends an event at 0.5; the next, from 0.7 to 0.9, becomes 0.5 to
        // 0.5 and sends nothing.
        float a = std::clamp(from, 0.0f, length), b = std::clamp(to, 0.0f, length);
        if (to >= from)
            CallRange(clip, a, b, includeFrom, call);
        else
            CallRangeBackward(clip, a, b, includeFrom, call);
        return;
    }
    if (to < from) return;  // looping clips played backwards send no events
    if (mode == WrapMode::loop) {
        double first = std::floor(from / length), last = std::floor(to / length);
        for (double k = first; k <= last && k - first < kMaxCycles; ++k) {
            // Each cycle's share of the step, in clip time. With length 2, a step from 1.5 to 4.5
            // gives 1.5 to 2, 0 to 2 and 0 to 0.5. Later cycles include their start, or events at
            // time 0 would be lost.
            float start = static_cast<float>(std::max<double>(from, k * length) - k * length);
            float end = static_cast<float>(std::min<double>(to, (k + 1) * length) - k * length);
            bool inclusive = k == first ? includeFrom : true;
            if (!CallRange(clip, start, end, inclusive, call)) return;
        }
        return;
    }
    // Ping-pong: half-cycles of one length each, forward on even ones and backward on odd ones.
    double first = std::floor(from / length), last = std::floor(to / length);
    for (double k = first; k <= last && k - first < kMaxCycles; ++k) {
        float start = static_cast<float>(std::max<double>(from, k * length) - k * length);
        float end = static_cast<float>(std::min<double>(to, (k + 1) * length) - k * length);
        bool inclusive = k == first ? includeFrom : false;  // the turning point was sent already
        bool forward = static_cast<long long>(k) % 2 == 0;
        // Odd half-cycles are mirrored: with length 2, a step from 1.5 to 2.5 runs forward from
        // 1.5 to 2, then backward from 2 to 1.5.
        bool more = forward ? CallRange(clip, start, end, inclusive, call)
                            : CallRangeBackward(clip, length - start, length - end, inclusive, call);
        if (!more) return;
    }
}

bool SendAnimationEvent(GameObject& target, const AnimationEvent& event, const std::string& clipName) {
    // Handles are gathered before any call, because an operation may remove components while the
    // list would still be walked.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target.components()) {
        if (c->type().FindOperation(event.function)) receivers.emplace_back(c.get());
    }
    if (receivers.empty()) {
        ReportUnknownOperation("", event.function, [&] {
            return "animation event of clip '" + clipName + "' on " + target.Path();
        });
    }
    for (auto& h : receivers) {
        if (Component* c = h.Get()) c->type().Call(*c, event.function, event.arg);
    }
    return target.activeInHierarchy() && !target.isDestroying();
}

}  // namespace tb
