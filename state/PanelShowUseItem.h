#pragma once
// A power-up's timer panel on the run screen, made by Modules::SetPanelShowItem: which slot of the
// two-column stack it holds, which power-up it times and the range its duration is drawn from.
// Slot s sits in column s % 2 (0 left, 1 right) and row s / 2.
//
// This is the part the panel service needs. The countdown itself (drawing a duration from the
// range, counting physics steps, the fill of "RunTime", closing and closing the gap) belongs to the
// collectibles and extends this component.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "state/TypeItems.h"

namespace tb {

class PanelShowUseItem : public Component {
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vec2 timeUseItem{0, 0};  // shortest and longest duration in seconds

    // A pick-up of the running power-up: the panel times a new duration from this range.
    void ResetTime(Vec2 newTime);

    static void Describe(TypeDescriber<PanelShowUseItem>& d);
};

}  // namespace tb
