#pragma once
// What an obstacle is to the hero: how a contact with it is judged and which crash it causes. It
// sits on every obstacle collider of the track pieces; the hero reads it on contact, and the
// ground search under the centre line counts indestructible pieces as ground.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/GameObject.h"

namespace tb {

enum class TypeBarrier : int {
    normal = 0,      // its top can be landed on, its front crashes
    alwaysFall = 1,  // every contact that is not from a side wall is a front hit
    neverFall = 2,   // a surface: a contact near the hero's lane counts as from below
    slowSpeed = 3,   // a contact only slows the hero down
};

enum class TypeFalling : int {
    front = 0,
    back = 1,
    backScene = 2,  // also the kind of a step back into an obstacle
    policeCatch = 3,
};

}  // namespace tb

TB_ENUM_NAMES(tb::TypeBarrier, "normal", "alwaysFall", "neverFall", "slowSpeed")
TB_ENUM_NAMES(tb::TypeFalling, "front", "back", "backScene", "policeCatch")

namespace tb {

class BarrierInformation final : public Component {
public:
    bool supportSkis = false;  // a hoverboard rider rides along this side instead of bumping
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;  // front and bottom contacts count as a bump on the hero's left
    bool isWallRight = false;
    bool neverDestroy = false;         // survives clearances and counts as ground
    Handle<GameObject> parentBarrier;  // what is hidden when the obstacle is cleared; empty: itself

    void Awake() override;
    static void Describe(TypeDescriber<BarrierInformation>& d);
};

}  // namespace tb
