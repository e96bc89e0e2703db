#pragma once
// The properties clips can drive, by name. A clip curve names a property ("position.x") and the
// object it drives (the animated object or a descendant); the first resolver that knows the
// property on that object gives the setter the animation calls every frame.
//
// Built in here:
//   position.x|y|z, rotation.x|y|z (local Euler degrees), scale.x|y|z  the object's transform
//   active                                                              shown while the value is >= 0.5
//   <Type>.<field>                                                      a number or true/false field of
//                                                                       a component of that type
// The interface layer adds colour, alpha, size, anchored position, fill and preferred sizes
// (platform/ui/UIChannels.cpp).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Handle.h"

namespace tb {

class GameObject;

// One property of one object, bound once: a plain function, the object it writes to and what the
// function needs besides (an axis, a field). Calling it every frame neither allocates nor counts
// references; once the object is gone it does nothing.
class ChannelSetter {
public:
    // `target` is the object given at binding, as its own type (the function casts it back).
    using Write = void (*)(Object& target, int arg, const void* data, float value);

    ChannelSetter() = default;
    ChannelSetter(Object& target, Write write, int arg = 0, const void* data = nullptr)
        : line_(target.lifeline()), write_(write), arg_(arg), data_(data) {}

    explicit operator bool() const { return write_ != nullptr; }
    void operator()(float value) const {
        if (Object* target = line_ ? line_->target : nullptr) write_(*target, arg_, data_, value);
    }

private:
    std::shared_ptr<Lifeline> line_;  // held from binding on, read without copying
    Write write_ = nullptr;
    int arg_ = 0;
    const void* data_ = nullptr;
};
// A setter for `property` on `target`, or an empty function when the object has no such property.
using ChannelResolver = std::function<ChannelSetter(GameObject& target, std::string_view property)>;

namespace AnimationChannels {
// Resolvers are tried newest first, so a module can refine a property of an older one.
bool Register(ChannelResolver resolver);
ChannelSetter Resolve(GameObject& target, std::string_view property);
}  // namespace AnimationChannels

}  // namespace tb
