#include "state/PanelShowUseItem.h"

namespace tb {

void PanelShowUseItem::ResetTime(Vec2 newTime) { timeUseItem = newTime; }

void PanelShowUseItem::Describe(TypeDescriber<PanelShowUseItem>& d) {
    using P = PanelShowUseItem;
    d.Field("numberSlot", &P::numberSlot).Field("codeItemNow", &P::codeItemNow).Field("timeUseItem", &P::timeUseItem);
}

TB_COMPONENT(PanelShowUseItem)

}  // namespace tb
