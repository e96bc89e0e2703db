/*
 * Turns nearby coins into pulled ones on a timer. A search takes the colliders in a sphere, drops
 * whatever is not a shown coin or is already on its way, and adds a MoveToMagnet to the rest; that
 * component then does the moving and counting. The magnet type decides the target, the extra
 * position test and when the field stays quiet.
 */
#include "run/MagnetController.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "run/ItemInformation.h"
#include "run/MoveToMagnet.h"
#include "state/Modules.h"

namespace tb {
namespace {

constexpr float kSearchInterval = 0.1f;

}  // namespace

void MagnetController::FixedUpdate() {
    const float now = static_cast<float>(Time::time());
    if (now - oldTime < kSearchInterval) return;
    // Stamped before the silence check, so a silenced field also looks at its flags only once per
    // interval.
    oldTime = now;
    if (!Silenced()) Search();
}

bool MagnetController::Silenced() const {
    switch (typeMagnet) {
        case TypeMagnet::sneaker:
            return Modules::useMagnet;
        case TypeMagnet::hoverboard:
            return Modules::useMagnet || Modules::usePower;
        default:
            return false;
    }
}

void MagnetController::Search() {
    const Vec3 centre = transform().position();
    GameObject* hero = Modules::mainCharacter.Get();
    const bool pullsAll = typeMagnet == TypeMagnet::magnet;
    // Shoes and boards need the hero both as target and for the position test; the magnet pulls
    // without one.
    if (!pullsAll && !hero) return;
    GameObject* target = pullsAll ? gameObject() : hero;
    const Vec3 heroAt = hero ? hero->transform().position() : Vec3{};

    for (Collider* collider : Physics::OverlapSphere(centre, radiusMagnet)) {
        GameObject* coin = collider ? collider->gameObject() : nullptr;
        if (!coin || coin->isDestroying()) continue;
        const auto* item = coin->GetComponent<ItemInformation>();
        if (!item || item->typeItem != TypeItems::coin || !ItemInformation::CoinShown(*coin)) continue;
        // A second pull would record the detached coin's empty parent and count the coin twice.
        if (coin->GetComponent<MoveToMagnet>()) continue;
        if (!pullsAll) {
            // Only the coins the hero jumps over: in its lane, below it and already behind it.
            const Vec3 c = coin->transform().position();
            if (std::fabs(heroAt.x - c.x) > 0.5f || !(heroAt.y > c.y) || !(heroAt.z > c.z)) continue;
        }
        auto* pull = coin->AddComponent<MoveToMagnet>();
        if (!pull) continue;
        // These must be set before the pull's first FixedUpdate, which gives up unpaid on an empty
        // myMagnet.
        pull->myMagnet = target;
        pull->speedMove = speedMove;
        pull->radiusEnd = radiusEnd;
    }
}

void MagnetController::Describe(TypeDescriber<MagnetController>& d) {
    using M = MagnetController;
    d.Field("radiusMagnet", &M::radiusMagnet)
        .Field("speedMove", &M::speedMove)
        .Field("radiusEnd", &M::radiusEnd)
        .Field("typeMagnet", &M::typeMagnet)
        .Field("oldTime", &M::oldTime);
}

TB_COMPONENT(MagnetController)

}  // namespace tb
