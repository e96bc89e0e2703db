/*
 * Connects clip references to the engine's clip library and to scene data. A string is looked up
 * by name, an object is parsed into a clip of its own, null clears the reference, and writing
 * gives back the name alone.
 */
#include "platform/animation/AnimationClipRef.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/engine/Engine.h"

namespace tb {

AnimationClipRef::AnimationClipRef(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
    if (clip_) name_ = clip_->name;
}

AnimationClipRef AnimationClipRef::Named(const std::string& name) {
    AnimationClipRef ref;
    // Set before the lookup, so the name survives when no engine is running or no clip is found.
    ref.name_ = name;
    if (Engine::HasCurrent()) ref.clip_ = AnimationLibrary::Of(Engine::Current()).Clip(name);
    return ref;
}

void FieldTraits<AnimationClipRef>::Read(const Json& j, AnimationClipRef& out, ReferenceReader&,
                                         const std::string& where) {
    if (j.is_null()) {
        out = AnimationClipRef();
    } else if (j.is_string()) {
        out = AnimationClipRef::Named(j.get<std::string>());
    } else if (j.is_object()) {
        // An inline clip without a name is called after the place it was read from.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : where;
        out = AnimationClipRef(AnimationClip::FromJson(j, name, where));
    } else {
        ReportFieldError(where, "expected a clip name, a clip or null");
    }
}

Json FieldTraits<AnimationClipRef>::Write(const AnimationClipRef& v) {
    if (v.name().empty()) return nullptr;
    return v.name();
}

}  // namespace tb
