// The interface properties clips can animate (see platform/animation/AnimationChannels.h):
//   color.r|g|b|a    the first Image or Text of the object
//   alpha            its CanvasGroup's alpha, else the graphic's colour alpha
//   size.x|y         RectTransform sizeDelta
//   anchoredPosition.x|y
//   fill             Image fillAmount
//   preferredWidth, preferredHeight   LayoutElement

#include "platform/animation/AnimationChannels.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace tb {
namespace {

// Looks the component up once and returns a setter that holds only a handle to it, so a write
// after the component is gone does nothing. If the object has no such component the setter is
// empty and tests as false.
template <class T, class Write>
ChannelSetter On(GameObject& target, Write write) {
    T* c = target.GetComponent<T>();
    if (!c) return {};
    Handle<T> h(c);
    return [h, write](float value) {
        if (T* t = h.Get()) write(*t, value);
    };
}

float& Part(Vec2& v, char axis) { return axis == 'x' ? v.x : v.y; }

ChannelSetter Resolve(GameObject& target, std::string_view property) {
    // The length is tested first so that property[6] exists: "color.r" is a six-character prefix
    // plus one letter.
    if (property.size() == 7 && property.substr(0, 6) == "color.") {
        char part = property[6];
        if (part != 'r' && part != 'g' && part != 'b' && part != 'a') return {};
        return On<Graphic>(target, [part](Graphic& g, float v) {
            (part == 'r' ? g.color.r : part == 'g' ? g.color.g : part == 'b' ? g.color.b : g.color.a) = v;
        });
    }
    if (property == "alpha") {
        // The choice is made while resolving: the graphic's colour is used only when there is no
        // CanvasGroup, and a group added later does not redirect a setter already handed out.
        if (ChannelSetter s = On<CanvasGroup>(target, [](CanvasGroup& g, float v) { g.alpha = v; })) return s;
        return On<Graphic>(target, [](Graphic& g, float v) { g.color.a = v; });
    }
    for (std::string_view prefix : {"size.", "anchoredPosition."}) {
        // Exactly one character may follow the prefix, so "size.x" (5 + 1) passes while "size.xy"
        // falls through to the empty setter at the end.
        if (property.size() != prefix.size() + 1 || property.substr(0, prefix.size()) != prefix) continue;
        char axis = property.back();
        if (axis != 'x' && axis != 'y') return {};
        bool size = prefix == "size.";
        return On<RectTransform>(target, [axis, size](RectTransform& rt, float v) {
            Part(size ? rt.sizeDelta : rt.anchoredPosition, axis) = v;
        });
    }
    if (property == "fill") return On<Image>(target, [](Image& i, float v) { i.fillAmount = v; });
    if (property == "preferredHeight") {
        return On<LayoutElement>(target, [](LayoutElement& e, float v) { e.preferredHeight = v; });
    }
    if (property == "preferredWidth") {
        return On<LayoutElement>(target, [](LayoutElement& e, float v) { e.preferredWidth = v; });
    }
    return {};
}

// The call's side effect is what matters: it registers Resolve during static initialisation, and
// nothing reads the constant.
[[maybe_unused]] const bool registered = AnimationChannels::Register(Resolve);

}  // namespace
}  // namespace tb
