/*
 * Resizes an element to the size its content asks for, one axis at a time. An enabled layout group
 * on the same object decides; an enabled Text is asked only when there is no such group.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::unconstrained && verticalFit == FitMode::unconstrained)) return;
    Vec2 preferred;
    if (const LayoutGroup* group = GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->PreferredSize();
    } else if (const Text* text = GetComponent<Text>(); text && text->enabled()) {
        preferred = {text->PreferredWidth(), text->PreferredHeight()};
    } else {
        // Without an enabled source the element keeps its current size; going on would set it to
        // the untouched default of `preferred`.
        return;
    }
    // Axis 0 is the width and 1 the height. An unconstrained axis is left as it was, even though
    // its preferred size was computed too.
    if (horizontalFit == FitMode::preferredSize) rt->SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == FitMode::preferredSize) rt->SetSizeWithCurrentAnchors(1, preferred.y);
}

void ContentSizeFitter::Describe(TypeDescriber<ContentSizeFitter>& d) {
    d.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

TB_COMPONENT(ContentSizeFitter)

}  // namespace tb
