#pragma once
// The state machine an Animator runs: named states, each playing one clip, and transitions taken on
// named triggers and/or when the current state reaches an exit time. Data, read from
// assets/animation/controllers/<name>.json (or written inline in a scene):
//
//     { "defaultState": "Hidden",
//       "states": [
//         { "name": "Hidden", "clip": "ui/dialog_hidden" },
//         { "name": "Open", "clip": "ui/dialog_open", "speed": 1 },
//         { "name": "Shown" },
//         { "name": "Close", "clip": { "length": 0.3, "curves": [...], "events": [...] } } ],
//       "transitions": [
//         { "from": "Hidden", "to": "Open", "triggers": ["TriOpen"] },
//         { "from": "Open", "to": "Shown", "exitTime": 1 },
//         { "from": "*", "to": "Close", "triggers": ["TriClose"], "duration": 0.1 } ] }
//
// "from": "*" is any state; those transitions are tried before the current state's own, in the
// order written, and lead back into the state they start from only with "toSelf": true. A
// transition needs every trigger it names to be set (they are consumed when it is taken) and, with
// "exitTime", the state's normalised time to have reached that value. "duration" cross-fades in
// seconds. A state without a clip lasts one second. The first state is the default when
// "defaultState" is missing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Json.h"

namespace tb {

struct AnimatorStateData {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float speed = 1;
};

struct AnimatorTransitionData {
    int from = -1;  // state index; -1 for any state
    int to = 0;
    std::vector<std::string> triggers;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;   // seconds of cross-fade
    float offset = 0;     // normalised time at which the next state starts
    bool toSelf = false;  // any-state transitions only
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;

    // Parses controller data; clips named by a state are read through `clipByName`. Logs every
    // problem against `where`; returns null when there is no usable state.
    using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(const std::string& clipName)>;
    static std::shared_ptr<AnimatorController> FromJson(const Json& data, const std::string& name,
                                                        const std::string& where,
                                                        const ClipLookup& clipByName);
};

}  // namespace tb
