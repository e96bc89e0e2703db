/*
 * Describes the four call lists as named fields and registers the component, with no event logic
 * here.
 */
#include "platform/ui/PointerEvents.h"

namespace tb {

void PointerEvents::Describe(TypeDescriber<PointerEvents>& d) {
    d.Field("onDown", &PointerEvents::onDown)
        .Field("onHeld", &PointerEvents::onHeld)
        .Field("onUp", &PointerEvents::onUp)
        .Field("onClick", &PointerEvents::onClick);
}

TB_COMPONENT(PointerEvents)

}  // namespace tb
