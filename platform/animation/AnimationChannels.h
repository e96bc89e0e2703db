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
#include <string>
#include <string_view>

namespace tb {

class GameObject;

using ChannelSetter = std::function<void(float value)>;
// A setter for `property` on `target`, or an empty function when the object has no such property.
using ChannelResolver = std::function<ChannelSetter(GameObject& target, std::string_view property)>;

namespace AnimationChannels {
// Resolvers are tried newest first, so a module can refine a property of an older one.
bool Register(ChannelResolver resolver);
ChannelSetter Resolve(GameObject& target, std::string_view property);
}  // namespace AnimationChannels

}  // namespace tb
