/*
 * Works out which interface kinds a component type has and stores the answer by the type's
 * registry index. UIKindOf reads that table first and calls WorkOutUIKind only on a miss, so the
 * chain of dynamic_casts runs once per type.
 */
#include "platform/ui/UIKinds.h"

#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tb {

namespace detail {

// Types are registered once and live for the process; the engine runs on one thread.
std::vector<unsigned> uiKindsByType;

unsigned WorkOutUIKind(const Component& c) {
    unsigned k = 0;
    // The tests are independent, so bits add up: a Text is also a Graphic and gets 4 | 2 = 6,
    // stored as 7.
    if (dynamic_cast<const RectTransform*>(&c)) k |= kUIRectTransform;
    if (dynamic_cast<const Graphic*>(&c)) k |= kUIGraphic;
    if (dynamic_cast<const Text*>(&c)) k |= kUIText;
    if (dynamic_cast<const LayoutGroup*>(&c)) k |= kUILayoutGroup;
    if (dynamic_cast<const LayoutElement*>(&c)) k |= kUILayoutElement;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) k |= kUIFitter;
    if (dynamic_cast<const Slider*>(&c)) k |= kUISlider;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= kUIMask;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kUICanvasGroup;
    if (dynamic_cast<const Canvas*>(&c)) k |= kUICanvas;
    const size_t index = c.type().index;
    if (index >= uiKindsByType.size()) uiKindsByType.resize(index + 1, 0);
    // A type of no interface kind stores 1, so UIKindOf answers 0 for it without coming back here.
    uiKindsByType[index] = k + 1;
    return k;
}

}  // namespace detail

}  // namespace tb
