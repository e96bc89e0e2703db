/*
 * Converts a wanted size into sizeDelta and registers the transform's authored fields, leaving the
 * computed ones out.
 */
#include "platform/ui/RectTransform.h"

namespace tb {

// Uses the parent size from the last layout pass: parent 480, anchors 0.25 to 0.75 and size 300
// give 300 - 240 = 60.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float span =
        axis == 0 ? (anchorMax.x - anchorMin.x) * parentSize_.x : (anchorMax.y - anchorMin.y) * parentSize_.y;
    if (axis == 0)
        sizeDelta.x = size - span;
    else
        sizeDelta.y = size - span;
}

void RectTransform::Describe(TypeDescriber<RectTransform>& d) {
    d.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

TB_COMPONENT(RectTransform)

}  // namespace tb
