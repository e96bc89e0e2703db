#pragma once
// A field that names a clip. Scene data writes the clip's name ("hero/run") or the clip itself as an
// object; game code asks the ref for the clip and its name:
//
//     AnimationClipRef aniRunNormal;             // d.Field("aniRunNormal", &Hero::aniRunNormal)
//     if (aniRunNormal) animation->State(aniRunNormal)->speed = 1.75f;

#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class AnimationClipRef {
public:
    AnimationClipRef() = default;
    explicit AnimationClipRef(std::shared_ptr<const AnimationClip> clip);
    // Looks the name up in the current engine's library (logged when missing).
    static AnimationClipRef Named(const std::string& name);

    const AnimationClip* get() const { return clip_.get(); }
    const std::shared_ptr<const AnimationClip>& shared() const { return clip_; }
    const AnimationClip* operator->() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }
    // The clip's name, also when the clip could not be found.
    const std::string& name() const { return name_; }
    bool operator==(const AnimationClipRef& o) const { return clip_ == o.clip_ && name_ == o.name_; }

private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
};

template <>
struct FieldTraits<AnimationClipRef> {
    static void Read(const Json& j, AnimationClipRef& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const AnimationClipRef& v);
    static void Copy(const AnimationClipRef& from, AnimationClipRef& to, const ObjectRemap&) { to = from; }
};

}  // namespace tb
