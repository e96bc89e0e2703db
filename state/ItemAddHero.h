#pragma once
// On every model template that can be attached to a hero (hoverboards, shoes, magnet, rocket,
// cable): how it sits on each hero body. Modules::SetModelUseItem reads the rules.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "state/SetupItemBody.h"

namespace tb {

class ItemAddHero : public Component {
public:
    std::vector<SetupItemBody> setupItem;

    static void Describe(TypeDescriber<ItemAddHero>& d);
};

}  // namespace tb
