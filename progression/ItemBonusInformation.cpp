/*
 * Registers the prize's fields by name, so that a scene can set them on the component.
 */
#include "progression/ItemBonusInformation.h"

namespace tb {

void ItemBonusInformation::Describe(TypeDescriber<ItemBonusInformation>& d) {
    using I = ItemBonusInformation;
    d.Field("codeItem", &I::codeItem).Field("indexInfo", &I::indexInfo).Field("valueItem", &I::valueItem);
}

TB_COMPONENT(ItemBonusInformation)

}  // namespace tb
