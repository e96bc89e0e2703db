#pragma once
// What a prize of the mystery box is: its kind, which name and description of the localised card
// lists it shows, and the range its amount is drawn from (smallest in x, largest in y).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class ItemBonusInformation final : public Component {
public:
    int codeItem = 0;   // the prize kind; the page goes by the list position, this is for people
    int indexInfo = 0;  // into otherNameItemBonus and otherInfoItemBonus
    Vec2 valueItem{0, 0};

    static void Describe(TypeDescriber<ItemBonusInformation>& d);
};

}  // namespace tb
