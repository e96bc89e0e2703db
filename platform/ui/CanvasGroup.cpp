/*
 * Registers the group's three settings, and the RectMask2D component along with it; the group
 * itself holds values and applies none of them here.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/RectMask2D.h"

namespace tb {

void CanvasGroup::Describe(TypeDescriber<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

TB_COMPONENT(CanvasGroup)
TB_COMPONENT(RectMask2D)

}  // namespace tb
