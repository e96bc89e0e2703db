#pragma once
// A clip: curves that drive named properties of an object or of its descendants, and events that
// call an operation by name at given times. Clips are data, read from
// assets/animation/clips/<name>.json (or written inline in a scene):
//
//     { "length": 0.5, "wrapMode": "once",
//       "curves": [
//         { "path": "", "property": "scale", "keys": [[0, [0, 0, 1]], [0.5, [1, 1, 1]]] },
//         { "path": "Hips/Spine", "property": "rotation.x", "keys": [[0, 0], [0.25, 30, 0, 0]],
//           "interpolation": "hermite" },
//         { "path": "Panel", "property": "alpha", "keys": [[0, 0], [0.5, 1]] } ],
//       "events": [ { "time": 0.5, "function": "DeactiveBox" },
//                   { "time": 0.2, "function": "SetLevel", "arg": 3 } ] }
//
// "path" is a slash-separated path of child names below the animated object ("" is the object
// itself, so a skeleton is animated through its bone objects). A key whose value is a list drives
// the components of a vector property: "position" [x, y, z] becomes position.x/.y/.z, "color"
// [r, g, b, a] becomes color.r/.g/.b/.a. The properties an animation can drive are listed in
// AnimationChannels.h. Without "length", a clip lasts until its last key or event.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Json.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

// What a clip does when its time passes its length.
//   once: stops at the end (the last pose stays); loop: starts over; pingPong: runs back and forth;
//   hold: stays on the last frame and keeps playing.
enum class WrapMode { once, loop, pingPong, hold };

struct ClipCurve {
    std::string path;      // below the animated object; "" for the object itself
    std::string property;  // "position.x", "color.a", "fill", ...
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // an operation of a component on the animated object
    OperationArg arg;      // at most one argument
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::once;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Parses clip data; logs each problem against `where` and keeps what is sound. Returns null
    // only when the data is not a clip at all.
    static std::shared_ptr<AnimationClip> FromJson(const Json& data, const std::string& name,
                                                   const std::string& where);

    // The time inside the clip that `time` maps to under a wrap mode.
    static float WrapTime(float time, float length, WrapMode mode);
};

}  // namespace tb

TB_ENUM_NAMES(tb::WrapMode, "once", "loop", "pingPong", "hold")
