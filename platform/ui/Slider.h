#pragma once
// A value between minValue and maxValue that the player sets by pressing or dragging along the
// slider. onValueChanged runs only on the player's changes, with the new value; SetValue (or
// writing `value`) from code calls nothing. The layout pass stretches fillRect up to the value and
// places handleRect at it.

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UICall.h"

namespace tb {

enum class SliderDirection { leftToRight, rightToLeft, bottomToTop, topToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::leftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    std::vector<UICall> onValueChanged;

    // Clamps (and rounds with wholeNumbers) and moves the visuals; calls nothing.
    void SetValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // The player's change: as SetValue, then onValueChanged when the value changed.
    void SetValueFromPlayer(float v);
    // Anchors fillRect and handleRect at the value; the layout pass calls it.
    void UpdateVisuals();

    bool TakesDrag() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Describe(TypeDescriber<Slider>& d);

private:
    void SetFromPointer(const PointerEventData& e);
    float Clean(float v) const;
};

}  // namespace tb

TB_ENUM_NAMES(tb::SliderDirection, "leftToRight", "rightToLeft", "bottomToTop", "topToBottom")
