/*
 * Turns a pointer position into a value, and the value into anchors. A press or drag goes through
 * SetFromPointer to SetValueFromPlayer, which stores the cleaned value, moves the visuals and then
 * runs onValueChanged; SetValue ends after the visuals. Pointer and anchor code both reduce the
 * direction to an axis and a reversed flag, so they must keep reading it the same way.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace tb {
namespace {
int AxisOf(SliderDirection d) {
    return d == SliderDirection::leftToRight || d == SliderDirection::rightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::rightToLeft || d == SliderDirection::topToBottom;
}
float& Part(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::Clean(float v) const {
    // Sorted because std::clamp needs lo <= hi, while minValue may be the larger of the two.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through; it and the infinities become the lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    value = Clean(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

void Slider::SetValueFromPlayer(float v) {
    float next = Clean(v);
    // With wholeNumbers, a drag from 2.1 to 2.4 gives 2 both times, so the calls run once.
    if (next == value) return;
    value = next;
    UpdateVisuals();
    // Runs last: the calls see value and visuals agreeing, and the slider is not touched again if
    // one destroys it.
    InvokeAll(onValueChanged, value);
}

void Slider::UpdateVisuals() {
    // Code and scene data can write `value` directly, so it is cleaned again before use.
    value = Clean(value);
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Part(fill->anchorMin, axis) = reversed ? 1 - t : 0;
        Part(fill->anchorMax, axis) = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Part(handle->anchorMin, axis) = Part(handle->anchorMax, axis) = reversed ? 1 - t : t;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The area the handle (or the fill) moves in; the slider's own rectangle without either.
    const RectTransform* area = nullptr;
    // The handle's parent wins over the fill's.
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (!area && part && part->gameObject()->parent())
            area = part->gameObject()->parent()->GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const int axis = AxisOf(direction);
    const UIRect& r = area->screenRect;
    float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0) return;
    float t = Clamp01(((axis == 0 ? e.position.x - r.x : e.position.y - r.y)) / extent);
    // The position is measured from the left or bottom edge: 30 into an extent of 120 is 0.25, or
    // 0.75 when reversed.
    if (Reversed(direction)) t = 1 - t;
    SetValueFromPlayer(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::Describe(TypeDescriber<Slider>& d) {
    d.Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

TB_COMPONENT(Slider)

}  // namespace tb
