/*
 * Decides whether an obstacle appears and drives it while it is shown. CallStart asks
 * HiddenByPlacement first, then rolls the chance, and either arms the obstacle through startNow or
 * hands over to the alternative. FixedUpdate works only on an armed obstacle during play: it moves
 * it, hides it once it is behind, and lets SoundHorn run once per appearance.
 */
#include "run/BarrierController.h"

#include <cmath>

#include "platform/core/Random.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

bool BarrierController::HiddenByPlacement() const {
    if (Modules::gameGuide == "YES") return true;
    // The position is the middle of the obstacle, so one 10 long at z 40 has its near end at 35.
    const float nearEnd = transform().position().z - lengthBarrier * 0.5f;
    switch (Modules::statusGame) {
        case StatusGame::play:
            break;
        case StatusGame::bonusEffect:
            if (!Modules::useBonus && nearEnd <= Modules::rangeTakeOff) return true;
            break;
        case StatusGame::flyScene:
        case StatusGame::menu:
        case StatusGame::start:
            // The hero is not running into it yet: the stretch just ahead of it stays clear.
            if (nearEnd <= Modules::rangeTakeOff) return true;
            break;
        default:
            return true;  // paused, over or stopped: nothing new shows
    }
    // The low obstacles make way for the coming down of a jetpack or a head-start ride.
    return (Modules::useRocket || Modules::useCable) && lengthBarrier <= 3;
}

void BarrierController::CallStart() {
    // A placement that must stay empty shows no alternative either, so this returns before the
    // roll.
    if (HiddenByPlacement()) {
        gameObject()->SetActive(false);
        return;
    }
    if (Random::Range(0, 100) < percentShow) {
        gameObject()->SetActive(true);
        SetShown(listLights, false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ShowInstead();
    gameObject()->SetActive(false);
}

// A barrier or item used as the alternative is switched on first and then decides for itself; in a
// plain group each direct child is switched on and its items started. Barriers may chain this way,
// so their objectOther links must not form a ring.
void BarrierController::ShowInstead() {
    GameObject* other = objectOther.Get();
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (GameObject* child : other->children()) {
            child->SetActive(true);
            if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
        }
    }
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    Vec3 at = transform().position();
    const float nearEnd = at.z - lengthBarrier * 0.5f;
    if (nearEnd <= Modules::rangeRunObj) {
        at.z += speedMove * Modules::speedGame;
        transform().SetPosition(at);
        at = transform().position();  // as the transform keeps it
    }
    // Equivalent to the far end having passed the two margins: with length 10, rangeHireBack 20
    // and farMoreHide 5, the near end must reach -35, which puts the far end at -25.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    // The flag goes up before the attempt, so a hero out of reach or a failed roll also uses up
    // this appearance's one chance.
    if (!statusPlay && at.z <= distancePlay) {
        statusPlay = true;
        SoundHorn();
    }
}

void BarrierController::SoundHorn() {
    const GameObject* hero = Modules::mainCharacter.Get();
    if (!hero) return;
    const Vec3 h = hero->transform().position();
    const Vec3 at = transform().position();
    if (std::abs(h.y - at.y) >= 7 || std::abs(h.x - at.x) >= 5) return;
    if (Random::Range(0, 100) >= percentPlay) return;
    Modules::PlayAudioClipFree(audioHorn, false);
    SetShown(listLights, true);
}

void BarrierController::Describe(TypeDescriber<BarrierController>& d) {
    using B = BarrierController;
    d.Field("lengthBarrier", &B::lengthBarrier)
        .Field("percentShow", &B::percentShow)
        .Field("speedMove", &B::speedMove)
        .Field("objectOther", &B::objectOther)
        .Field("farMoreHide", &B::farMoreHide)
        .Field("listLights", &B::listLights)
        .Field("audioHorn", &B::audioHorn)
        .Field("percentPlay", &B::percentPlay)
        .Field("distancePlay", &B::distancePlay)
        .Field("statusPlay", &B::statusPlay)
        .Field("startNow", &B::startNow);
    d.Operation("CallStart", &B::CallStart).Operation("ResetBarrier", &B::ResetBarrier);
}

TB_COMPONENT(BarrierController)

}  // namespace tb
