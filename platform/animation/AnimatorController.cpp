/*
 * Builds a controller from JSON, keeping what is usable: a bad state or transition is logged and
 * skipped, and only data without a usable state gives null. States are read first, because the
 * default state and the transitions are turned from names into indices of the finished list. An
 * Animator then works with those indices, so the list must not be reordered afterwards.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/JsonRead.h"
#include "platform/core/Log.h"

namespace tb {

// Also used while parsing, to detect duplicates and to resolve names. Names match exactly, case
// included.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& data, const std::string& name,
                                                                 const std::string& where,
                                                                 const ClipLookup& clipByName) {
    if (!data.is_object() || !data.contains("states") || !data["states"].is_array()) {
        Log::Error(where + ": a controller needs \"states\": a list");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = json_read::String(data, "name", name, where);
    for (size_t i = 0; i < data["states"].size(); ++i) {
        const Json& s = data["states"][i];
        // Messages count positions in the source list, which can differ from state indices: if
        // entry 0 is skipped, entry 1 becomes state 0.
        std::string at = where + ": state " + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error(at + ": needs a \"name\"");
            continue;
        }
        AnimatorStateData state;
        state.name = s["name"].get<std::string>();
        // The first state of a name wins; a second could never be reached through FindState.
        if (c->FindState(state.name) >= 0) {
            Log::Error(at + ": the name '" + state.name + "' is used twice");
            continue;
        }
        if (auto clip = s.find("clip"); clip != s.end() && !clip->is_null()) {
            if (clip->is_string()) {
                // The lookup may return null. The state is kept anyway, so transitions that name
                // it still resolve, and it plays as an empty state.
                state.clip = clipByName(clip->get<std::string>());
            } else if (clip->is_object()) {
                // An inline clip is named after the controller and state, such as
                // "ui/Dialog/Close", which identifies it in later messages.
                state.clip = AnimationClip::FromJson(*clip, name + "/" + state.name, at);
            } else {
                Log::Error(at + ": \"clip\" must be a clip name or a clip");
            }
        }
        if (auto sp = s.find("speed"); sp != s.end()) {
            if (sp->is_number())
                state.speed = sp->get<float>();
            else
                Log::Error(at + ": \"speed\" must be a number");
        }
        c->states.push_back(std::move(state));
    }
    if (c->states.empty()) {
        Log::Error(where + ": the controller has no usable state");
        return nullptr;
    }
    if (auto d = data.find("defaultState"); d != data.end()) {
        int index = d->is_string() ? c->FindState(d->get<std::string>()) : -1;
        // An unknown default is not fatal: index 0, the first usable state, stays the default.
        if (index < 0)
            Log::Error(where + ": unknown defaultState " + d->dump());
        else
            c->defaultState = index;
    }

    auto transitions = data.find("transitions");
    if (transitions != data.end() && !transitions->is_array()) {
        Log::Error(where + ": \"transitions\" must be a list");
    }
    for (size_t i = 0; transitions != data.end() && transitions->is_array() && i < transitions->size(); ++i) {
        const Json& t = (*transitions)[i];
        std::string at = where + ": transition " + std::to_string(i);
        // value() gives null for an absent key, so one test covers both a missing name and one of
        // the wrong type.
        if (!t.is_object() || !t.value("from", Json()).is_string() || !t.value("to", Json()).is_string()) {
            Log::Error(at + ": needs \"from\" and \"to\" state names");
            continue;
        }
        AnimatorTransitionData tr;
        std::string from = t["from"].get<std::string>();
        // Any-state and "not found" are both -1, so the check below looks at the text again to
        // tell them apart. A state that is itself named "*" can be entered but not used as a
        // source.
        tr.from = from == "*" ? -1 : c->FindState(from);
        tr.to = c->FindState(t["to"].get<std::string>());
        if ((from != "*" && tr.from < 0) || tr.to < 0) {
            Log::Error(at + ": names a state that does not exist");
            continue;
        }
        if (auto trig = t.find("triggers"); trig != t.end()) {
            bool ok = trig->is_array();
            for (size_t k = 0; ok && k < trig->size(); ++k) ok = (*trig)[k].is_string();
            if (!ok) {
                Log::Error(at + ": \"triggers\" must be a list of names");
                // The whole transition is dropped; keeping it with fewer triggers would let it
                // fire under looser conditions than written.
                continue;
            }
            for (const Json& name : *trig) tr.triggers.push_back(name.get<std::string>());
        }
        // Returns true only for a key that is present and valid. A bad value is logged and leaves
        // the field at its default.
        auto number = [&](const char* key, float& out) {
            auto it = t.find(key);
            if (it == t.end()) return false;
            if (it->is_number() && it->get<float>() >= 0) {
                out = it->get<float>();
                return true;
            }
            Log::Error(at + ": \"" + key + "\" must be a number, 0 or more");
            return false;
        };
        // A bad exitTime counts as none: with triggers the transition then waits for those alone,
        // and without them it is rejected below. An exitTime of 0 is valid and is met at once.
        tr.hasExitTime = number("exitTime", tr.exitTime);
        number("duration", tr.duration);
        number("offset", tr.offset);
        tr.toSelf = json_read::Bool(t, "toSelf", false, at);
        if (!tr.hasExitTime && tr.triggers.empty()) {
            Log::Error(at + ": needs triggers or an exitTime, or it would fire at once and forever");
            continue;
        }
        // Order matters, because the Animator takes the first ready transition in this list,
        // within the any-state ones and then within the current state's own.
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

}  // namespace tb
