/*
 * Exposes the attachment rules as scene field "setupItem" and registers the component.
 */
#include "state/ItemAddHero.h"

namespace tb {

void ItemAddHero::Describe(TypeDescriber<ItemAddHero>& d) { d.Field("setupItem", &ItemAddHero::setupItem); }

TB_COMPONENT(ItemAddHero)

}  // namespace tb
