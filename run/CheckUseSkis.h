#pragma once
// Keeps a board model on the hero's back while the player owns boards and none is mounted: shown
// when the bone that carries a mounted board is empty and at least one board is left.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class CheckUseSkis : public Component {
public:
    Handle<GameObject> boneControllSkis;  // carries a mounted board
    Handle<GameObject> meshShowSkis;      // the board shown while none is mounted

    void FixedUpdate() override;

    static void Describe(TypeDescriber<CheckUseSkis>& d);
};

}  // namespace tb
