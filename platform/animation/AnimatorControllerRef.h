/*
 * Pairs a controller name with a shared, read-only controller and lets the field system read,
 * write and copy the pair. The name may be set while the controller is null, so callers test the
 * ref before using the arrow.
 */
#pragma once
// A field that names an animator controller: its name in scene data ("ui/Dialog"), or the controller
// itself as an object.

#include <memory>
#include <string>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class AnimatorControllerRef {
public:
    AnimatorControllerRef() = default;
    explicit AnimatorControllerRef(std::shared_ptr<const AnimatorController> controller);
    static AnimatorControllerRef Named(const std::string& name);

    const AnimatorController* get() const { return controller_.get(); }
    const AnimatorController* operator->() const { return controller_.get(); }
    explicit operator bool() const { return controller_ != nullptr; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    // Shared ownership keeps the controller alive while a ref holds it.
    std::shared_ptr<const AnimatorController> controller_;
};

template <>
struct FieldTraits<AnimatorControllerRef> {
    static void Read(const Json& j, AnimatorControllerRef& out, ReferenceReader& refs,
                     const std::string& where);
    static Json Write(const AnimatorControllerRef& v);
    // Both refs then share one controller; no scene object is involved, so the remap is not
    // needed.
    static void Copy(const AnimatorControllerRef& from, AnimatorControllerRef& to, const ObjectRemap&) {
        to = from;
    }
};

}  // namespace tb
