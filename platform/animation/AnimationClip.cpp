/*
 * Builds clips from JSON and maps running time into a clip's length. FromJson reads the curves
 * first, splitting vector keys into one scalar curve per component, then the events, and tracks
 * the latest time seen to get a default length. A bad curve, component or event is logged and
 * skipped while the rest is kept; only data that is not an object gives null. Event times are
 * fitted to the length last, since an explicit length may replace the derived one.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/JsonRead.h"
#include "platform/core/Log.h"

namespace tb {
namespace {

const char* const kVectorParts[] = {"x", "y", "z", "w"};
const char* const kColorParts[] = {"r", "g", "b", "a"};

// The index of the matching name is cast to the enum, so the registered names must stay in the
// order of the enumerators. An unknown name leaves `out` as it was, which keeps the caller's
// default.
bool ReadWrapMode(const Json& j, WrapMode& out) {
    if (!j.is_string()) return false;
    const auto& names = EnumNames<WrapMode>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == j.get<std::string>()) {
            out = static_cast<WrapMode>(i);
            return true;
        }
    }
    return false;
}

bool ReadInterpolation(const Json& j, CurveInterpolation& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s == "linear")
        out = CurveInterpolation::linear;
    else if (s == "constant")
        out = CurveInterpolation::constant;
    else if (s == "hermite")
        out = CurveInterpolation::hermite;
    else
        return false;
    return true;
}

// Splits keys whose values are lists ([t, [x, y, z]]) into one scalar key list per component.
bool SplitVectorKeys(const Json& keys, std::vector<Json>& perComponent, std::string& error) {
    // 0 means no key seen yet: the first key sets the width and every later key must match it.
    size_t width = 0;
    for (const Json& k : keys) {
        if (!k.is_array() || k.size() < 2 || !k[1].is_array()) {
            error = "vector keys must all be [time, [values...]]";
            return false;
        }
        size_t w = k[1].size();
        if (w == 0 || w > 4 || (width && w != width)) {
            error = "vector keys need the same 1 to 4 values each";
            return false;
        }
        width = w;
        if (k.size() != 2 && k.size() != 4) {
            error = "a vector key is [time, values] or [time, values, inTangents, outTangents]";
            return false;
        }
        for (size_t i = 2; i < k.size(); ++i) {
            if (!k[i].is_array() || k[i].size() != w) {
                error = "vector tangents need one value per component";
                return false;
            }
        }
    }
    // Two keys [0, [1, 2]] and [0.5, [3, 4]] become [[0, 1], [0.5, 3]] for x and [[0, 2], [0.5,
    // 4]] for y. Times and values are copied unchecked here; ParseKeys checks that they are
    // numbers.
    perComponent.assign(width, Json::array());
    for (const Json& k : keys) {
        for (size_t c = 0; c < width; ++c) {
            Json key = Json::array({k[0], k[1][c]});
            if (k.size() == 4) {
                key.push_back(k[2][c]);
                key.push_back(k[3][c]);
            }
            perComponent[c].push_back(key);
        }
    }
    return true;
}

}  // namespace

float AnimationClip::WrapTime(float time, float length, WrapMode mode) {
    // Also keeps fmod below from dividing by zero for an empty clip.
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::once:
        case WrapMode::hold:
            return std::clamp(time, 0.0f, length);
        case WrapMode::loop: {
            // The result stays below the length, so time 2 in a clip of length 2 is its start
            // again. fmod keeps the sign of the time: -0.5 gives -0.5, moved up to 1.5.
            float t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::pingPong: {
            // One round trip is twice the length. With length 2, time 3 stays 3 and is mirrored to
            // 4 - 3 = 1, on the way back.
            float t = std::fmod(std::fabs(time), 2 * length);
            return t <= length ? t : 2 * length - t;
        }
    }
    return 0;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& data, const std::string& name,
                                                       const std::string& where) {
    if (!data.is_object()) {
        Log::Error(where + ": a clip must be an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = json_read::String(data, "name", name, where);
    // A name written as an empty string falls back to the caller's name too.
    if (clip->name.empty()) clip->name = name;
    if (auto it = data.find("wrapMode"); it != data.end() && !ReadWrapMode(*it, clip->wrapMode)) {
        Log::Error(where + ": unknown wrapMode " + it->dump());
    }

    float lastTime = 0;
    if (auto curves = data.find("curves"); curves != data.end()) {
        if (!curves->is_array()) Log::Error(where + ": \"curves\" must be a list");
        // The list test is repeated in the loop condition so that a value of another type is
        // logged once and then skipped.
        for (size_t i = 0; curves->is_array() && i < curves->size(); ++i) {
            const Json& c = (*curves)[i];
            std::string at = where + ": curve " + std::to_string(i);
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() ||
                !c.contains("keys")) {
                Log::Error(at + ": needs \"property\" and \"keys\"");
                continue;
            }
            std::string path = json_read::String(c, "path", "", at);
            std::string property = c["property"].get<std::string>();
            CurveInterpolation interpolation = CurveInterpolation::linear;
            if (auto it = c.find("interpolation"); it != c.end() && !ReadInterpolation(*it, interpolation)) {
                Log::Error(at + ": unknown interpolation " + it->dump());
            }
            const Json& keys = c["keys"];
            // Only the first key decides between vector and scalar. A list that mixes both is
            // still refused, by SplitVectorKeys or by ParseKeys.
            bool vector = keys.is_array() && !keys.empty() && keys[0].is_array() && keys[0].size() >= 2 &&
                          keys[0][1].is_array();
            std::vector<std::pair<std::string, Json>> parts;
            std::string error;
            if (vector) {
                std::vector<Json> split;
                if (!SplitVectorKeys(keys, split, error)) {
                    Log::Error(at + ": " + error);
                    continue;
                }
                const char* const* names = property == "color" ? kColorParts : kVectorParts;
                for (size_t k = 0; k < split.size(); ++k)
                    parts.emplace_back(property + "." + names[k], split[k]);
            } else {
                parts.emplace_back(property, keys);
            }
            for (auto& [prop, keyList] : parts) {
                std::vector<CurveKey> parsed;
                // A component that fails is dropped alone; the curve's other components are still
                // added.
                if (!AnimationCurve::ParseKeys(keyList, parsed, error)) {
                    Log::Error(at + " (" + prop + "): " + error);
                    continue;
                }
                ClipCurve curve{path, prop, AnimationCurve(std::move(parsed), interpolation)};
                // The end time is the latest key even when the keys were written out of order,
                // because the curve sorts them. It must be read before the curve is moved away.
                lastTime = std::max(lastTime, curve.curve.endTime());
                clip->curves.push_back(std::move(curve));
            }
        }
    }

    if (auto events = data.find("events"); events != data.end()) {
        if (!events->is_array()) Log::Error(where + ": \"events\" must be a list");
        for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
            const Json& e = (*events)[i];
            // A missing time reads as null here, so it fails the number test just like a time of
            // the wrong type.
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                e["function"].get<std::string>().empty() || !e.value("time", Json()).is_number()) {
                Log::Error(where + ": event " + std::to_string(i) + " needs \"time\" and \"function\"");
                continue;
            }
            AnimationEvent ev;
            ev.time = std::max(0.0f, e["time"].get<float>());
            ev.function = e["function"].get<std::string>();
            if (auto a = e.find("arg"); a != e.end()) ev.arg = OperationArgFromJson(*a);
            lastTime = std::max(lastTime, ev.time);
            clip->events.push_back(std::move(ev));
        }
        // Events with equal times keep the order in which they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    // Stays 0 for a clip without usable curves or events, unless a length is given.
    clip->length = lastTime;
    if (auto it = data.find("length"); it != data.end()) {
        if (it->is_number() && it->get<float>() >= 0 && std::isfinite(it->get<float>())) {
            clip->length = it->get<float>();
        } else {
            Log::Error(where + ": \"length\" must be a number of seconds, 0 or more");
        }
    }
    // Moving late events to the end keeps the list sorted: with length 1, times 0.5, 1.2 and 1.5
    // become 0.5, 1 and 1.
    for (auto& ev : clip->events) {
        if (ev.time > clip->length) {
            Log::Warning(where + ": event " + ev.function + " lies past the clip's end; it fires at the end");
            ev.time = clip->length;
        }
    }
    return clip;
}

}  // namespace tb
