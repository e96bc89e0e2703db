/*
 * Turns a JSON field into a controller reference and back. A string is looked up in the current
 * engine's AnimationLibrary, an object is parsed there, and null clears the field. Writing gives
 * back only the name, so a controller read as an object is saved as a reference by name.
 */
#include "platform/animation/AnimatorControllerRef.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/engine/Engine.h"

namespace tb {

AnimatorControllerRef::AnimatorControllerRef(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (controller_) name_ = controller_->name;
}

AnimatorControllerRef AnimatorControllerRef::Named(const std::string& name) {
    AnimatorControllerRef ref;
    ref.name_ = name;
    // Without a current engine the ref keeps its name with a null controller, so the name still
    // survives a read and a write.
    if (Engine::HasCurrent()) ref.controller_ = AnimationLibrary::Of(Engine::Current()).Controller(name);
    return ref;
}

void FieldTraits<AnimatorControllerRef>::Read(const Json& j, AnimatorControllerRef& out, ReferenceReader&,
                                              const std::string& where) {
    if (j.is_null()) {
        out = AnimatorControllerRef();
    } else if (j.is_string()) {
        out = AnimatorControllerRef::Named(j.get<std::string>());
    } else if (j.is_object() && Engine::HasCurrent()) {
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : where;
        out = AnimatorControllerRef(AnimationLibrary::Of(Engine::Current()).ParseController(j, name, where));
    } else {
        // An object read without a current engine ends here too, and out keeps its old value.
        ReportFieldError(where, "expected a controller name, a controller or null");
    }
}

Json FieldTraits<AnimatorControllerRef>::Write(const AnimatorControllerRef& v) {
    if (v.name().empty()) return nullptr;
    return v.name();
}

}  // namespace tb
