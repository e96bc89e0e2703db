/*
 * Carries one coin to its target and then makes it a reusable chunk coin again. Awake detaches the
 * coin and switches off its collider, FixedUpdate moves it step by step, and Finish undoes Awake
 * whatever the outcome. Only an arrival adds to coinPlayer; a missing target or a lost run goes
 * straight to Finish.
 */
#include "run/MoveToMagnet.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace tb {

void MoveToMagnet::Awake() {
    GameObject* coin = gameObject();
    // Must be read before the detach below, which clears it; Finish needs it to return the coin.
    oldParent = coin->parent();
    coin->SetParent(nullptr, true);
    if (auto* collider = coin->GetComponent<Collider>()) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    // Keeps a further step between Finish and the actual removal from counting the coin again.
    if (finished_) return;
    GameObject* magnet = myMagnet.Get();
    if (!magnet || magnet->isDestroying() || Modules::statusGame == StatusGame::over) {
        Finish();
        return;
    }
    const Vec3 from = transform().position();
    const Vec3 to = magnet->transform().position();
    const float distance = Vec3::Distance(from, to);
    // With speed and radius both 0.1, a coin 0.35 from a resting target moves to 0.25, 0.15 and
    // 0.05, and the following step collects it.
    if (distance > radiusEnd) {
        // Straight at the target without turning the coin itself (its rotation would carry into
        // its next placement), and never past it: a step longer than twice radiusEnd would
        // otherwise swing the coin around the target for ever.
        transform().SetPosition(from + (to - from).Normalized() * std::min(speedMove, distance));
        return;
    }
    if (GameObject* pool = Modules::poolOthers.Get()) {
        if (auto* effects = pool->GetComponent<HighItemsController>()) effects->PlayEffectEatCoins(from);
    }
    Modules::coinPlayer += 1;
    if (Text* label = Modules::textCoinPlay.Get()) label->text = std::to_string(Modules::coinPlayer);
    Finish();
}

void MoveToMagnet::Finish() {
    finished_ = true;
    GameObject* coin = gameObject();
    GameObject* parent = oldParent.Get();
    coin->SetParent(parent && !parent->isDestroying() ? parent : nullptr, true);
    if (auto* collider = coin->GetComponent<Collider>()) collider->SetEnabled(true);
    if (auto* item = coin->GetComponent<ItemInformation>()) item->ResetItem();
    coin->SetActive(false);
    engine().Destroy(this);
}

void MoveToMagnet::Describe(TypeDescriber<MoveToMagnet>& d) {
    using M = MoveToMagnet;
    d.Field("myMagnet", &M::myMagnet)
        .Field("speedMove", &M::speedMove)
        .Field("radiusEnd", &M::radiusEnd)
        .Field("oldParent", &M::oldParent);
}

TB_COMPONENT(MoveToMagnet)

}  // namespace tb
