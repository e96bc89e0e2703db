#pragma once
// What an interface component is, looked up once per component type: the layout pass visits every
// element each frame, and asking each component with dynamic_cast would be its main cost.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

enum UIKind : unsigned {
    kUIRectTransform = 1u << 0,
    kUIGraphic = 1u << 1,
    kUIText = 1u << 2,
    kUILayoutGroup = 1u << 3,
    kUILayoutElement = 1u << 4,
    kUIFitter = 1u << 5,
    kUISlider = 1u << 6,
    kUIMask = 1u << 7,
    kUICanvasGroup = 1u << 8,
    kUICanvas = 1u << 9,
};

namespace detail {
// By a type's registry index: its kinds plus one, or 0 while not yet worked out. The layout pass
// asks for every component of every element each frame, so the answer is one indexed load.
extern std::vector<unsigned> uiKindsByType;
unsigned WorkOutUIKind(const Component& c);
}  // namespace detail

inline unsigned UIKindOf(const Component& c) {
    const size_t index = c.type().index;
    if (index < detail::uiKindsByType.size()) {
        if (const unsigned k = detail::uiKindsByType[index]) return k - 1;
    }
    return detail::WorkOutUIKind(c);
}

// The first component of the object of that kind, as T (which must be that kind's class or a base).
template <class T>
T* FirstOfKind(const GameObject& object, unsigned kind) {
    for (const auto& c : object.components()) {
        if (UIKindOf(*c) & kind) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace tb
