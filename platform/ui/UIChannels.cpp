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

// A setter on the object's first component of type T; `arg` is what `Write` needs to know.
template <class T, void (*Write)(T&, int, float)>
ChannelSetter On(GameObject& target, int arg = 0) {
    T* c = target.GetComponent<T>();
    if (!c) return {};
    return ChannelSetter(
        *c, [](Object& o, int a, const void*, float v) { Write(static_cast<T&>(o), a, v); }, arg);
}

float& Part(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

void ColorPart(Graphic& g, int part, float v) {
    (part == 0 ? g.color.r : part == 1 ? g.color.g : part == 2 ? g.color.b : g.color.a) = v;
}
void GroupAlpha(CanvasGroup& g, int, float v) { g.alpha = v; }
void GraphicAlpha(Graphic& g, int, float v) { g.color.a = v; }
void Size(RectTransform& rt, int axis, float v) { Part(rt.sizeDelta, axis) = v; }
void Anchored(RectTransform& rt, int axis, float v) { Part(rt.anchoredPosition, axis) = v; }
void Fill(Image& i, int, float v) { i.fillAmount = v; }
void PreferredHeight(LayoutElement& e, int, float v) { e.preferredHeight = v; }
void PreferredWidth(LayoutElement& e, int, float v) { e.preferredWidth = v; }

ChannelSetter Resolve(GameObject& target, std::string_view property) {
    if (property.size() == 7 && property.substr(0, 6) == "color.") {
        const size_t part = std::string_view("rgba").find(property[6]);
        if (part == std::string_view::npos) return {};
        return On<Graphic, ColorPart>(target, static_cast<int>(part));
    }
    if (property == "alpha") {
        if (ChannelSetter s = On<CanvasGroup, GroupAlpha>(target)) return s;
        return On<Graphic, GraphicAlpha>(target);
    }
    for (std::string_view prefix : {"size.", "anchoredPosition."}) {
        if (property.size() != prefix.size() + 1 || property.substr(0, prefix.size()) != prefix) continue;
        char axis = property.back();
        if (axis != 'x' && axis != 'y') return {};
        const int a = axis == 'x' ? 0 : 1;
        return prefix == "size." ? On<RectTransform, Size>(target, a)
                                 : On<RectTransform, Anchored>(target, a);
    }
    if (property == "fill") return On<Image, Fill>(target);
    if (property == "preferredHeight") return On<LayoutElement, PreferredHeight>(target);
    if (property == "preferredWidth") return On<LayoutElement, PreferredWidth>(target);
    return {};
}

// The call's side effect is what matters: it registers Resolve during static initialisation, and
// nothing reads the constant.
[[maybe_unused]] const bool registered = AnimationChannels::Register(Resolve);

}  // namespace
}  // namespace tb
