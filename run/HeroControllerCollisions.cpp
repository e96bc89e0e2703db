// What the hero's contacts do once they are judged: the side bump with its step back into the old
// lane and the slow-down, the wall ride on the board, the board lost instead of a crash, the
// crashes themselves and the hand-over to the save-me offer.

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

// While a vehicle is in use, speedAddMoreUse holds the flight speed set by CreateEffectItemFly, so
// a bump must not overwrite it. The end of a back-step asks too, before it moves the hero.
bool Riding() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// The main page on the main camera, which holds the run video and the chaser.
GameObject* MainCameraObject() {
    return Engine::HasCurrent() ? Engine::Current().FindWithTag("MainCamera") : nullptr;
}

}  // namespace

void HeroController::RespondToContact(const Collision& collision, TypeCollider side) {
    const BarrierInformation* barrier =
        collision.gameObject ? collision.gameObject->GetComponent<BarrierInformation>() : nullptr;
    switch (side) {
        case TypeCollider::left:
        case TypeCollider::right: {
            const bool left = side == TypeCollider::left;
            // doneBackHero is false while the hero is still being pushed back from an earlier
            // bump. A second side hit then leaves it no lane to return to, so the board goes or
            // the run ends.
            if (!doneBackHero) {
                if (Modules::useSkis) {
                    RebornSkis();
                } else {
                    ColliderWithBarrier(TypeFalling::backScene);
                }
            } else if (handleJumpSkisWall != 0) {
                // A second bump during a wall ride changes nothing.
            } else if (barrier && barrier->supportSkis && Modules::useSkis) {
                JumpHero();
                // 1 is the left wall, 2 the right. Any value but 0 makes further side bumps
                // harmless and keeps OnCollisionEnter from clearing mesAniRunNow; SetDoneBackHero
                // puts it back to 0.
                handleJumpSkisWall = left ? 1 : 2;
                if (Modules::useMagnet) {
                    CallAniNew(left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet,
                               left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet, false,
                               1, 0, -1);
                } else {
                    CallAniNew(left ? aniLeftSkisWall : aniRightSkisWall,
                               left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis, false, 1, 0, -1);
                }
                PlaySkisSparks(left);
                doneMoveLeftRight = true;
                stopMoveLeftRight = true;
            } else {
                // The slow-down can itself end in a catch, which starts the back-step through
                // ColliderWithBarrier and clears doneBackHero. That is why the flag is tested
                // again below before BackHero is called.
                ColliderObjectSlowSpeed();
                GetCollWhenBack();
                if (doneBackHero) {
                    BackHero(1);
                    doneMoveLeftRight = true;
                    stopMoveLeftRight = true;
                }
            }
            break;
        }
        case TypeCollider::front:
            // Only an obstacle costs the board or the run: plain scenery does nothing.
            if (!barrier) break;
            if (Modules::useSkis) {
                RebornSkis();
            } else {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(barrier->typeFalling);
            }
            break;
        case TypeCollider::slower:
            ColliderObjectSlowSpeed();
            break;
        default:
            break;
    }
}

// Counts a bump against distanceEnemy. From 2, the first bump leaves 1 and only slows the run;
// another before the count is restored gives 0, and the hero loses the board or, without one, is
// caught.
void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy != 0) {
        if (!Riding()) {
            Modules::speedAddMoreUse = Modules::speedSlowCollider;
            Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
        }
    } else if (Modules::useSkis) {
        RemoveProgress(TypeItems::hoverboard);
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// Gathers the obstacle colliders within 15 units once, where the bump happened. The list keeps
// handles, because an obstacle may be gone by the time RunBackHero reads it.
void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    const int barrierLayer = engine().layers().NameToLayer("KZP-Barrier");
    for (Collider* c : Physics::OverlapSphere(transform().position(), 15)) {
        if (c->gameObject() && c->gameObject()->layer == barrierLayer) listCollCheck.emplace_back(c);
    }
}

// Starts the push back to oldPointBefore.x; RunBackHero does the moving and SetDoneBackHero ends
// it. timeMore scales the speed, so 2 would move the hero twice as fast.
void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    // Direction of travel along x, kept for the arrival test: a hero at 3 whose old lane is at 0
    // gets -1, one at -3 gets 1.
    sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    SetBodyMode(false, false, true);
    mesStartMove = false;
    mesStartBack = true;
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        // The balloon now places the hero, so the step is dropped without SetDoneBackHero;
        // StartBalloon sets doneBackHero itself.
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const Vec3 here = transform().position();
    for (const auto& handle : listCollCheck) {
        const Collider* c = handle.Get();
        // The bounds are read afresh on each call, and the test uses the hero's own point, not its
        // box, so merely brushing an obstacle does not count.
        if (!c || !c->isActiveAndEnabled() || !c->bounds().Contains(here)) continue;
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            // A crash stops the hero where it is, while a lost board leaves mesStartBack set and
            // the step goes on to the lane.
            mesStartBack = false;
        }
        break;
    }
    if (!mesStartBack) return;
    const Vec3 target{oldPointBefore.x, here.y, 0};
    const Vec3 next = MoveTowards(here, target, speedBack * Time::deltaTime());
    PlaceAt(next);
    // Arrived once the remaining way no longer points along sightCheckBack. Going from 3 to 0 with
    // -1, x 1 gives (0 - 1) * -1 = 1 and the step goes on; x 0 gives 0 and ends it.
    if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    handleJumpSkisWall = 0;
    mesStartBack = false;
    doneBackHero = true;
    const StatusGame status = Modules::statusGame;
    // The flags above are cleared in every case, but a flight or the bonus change places the hero
    // itself, so the lane position and the body are left alone here.
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || Riding()) return;
    Vec3 p = transform().position();
    p.x = oldPointBefore.x;
    p.z = 0;
    PlaceAt(p);
    SetRigibodyNormal();
    // After a crash the state is over, so this glance to the side cannot replace the fall clip.
    if (status == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        const bool left = Random::Range(0, 2) == 0;
        CallAniNew(left ? aniSideLeft : aniSideRight,
                   left ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight, false, 1, 0, -1);
    }
    AddForceHero(7);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    // A run that is already over cannot crash again: a stale back-step list would otherwise
    // restart the crash and its save-me timer.
    if (Modules::statusGame == StatusGame::stop || Modules::statusGame == StatusGame::over) return;
    // A crash on the bonus road does not end the run; it only starts the way out, with the fall
    // clip.
    if (Modules::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    if (doneBackHero) {
        BackHero(1);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
    }
    // Pending calls such as UpdateFarEnemy are dropped before ShowBoxSaveMe is scheduled below;
    // the other way round, the offer would be cancelled with them.
    CancelInvoke();
    float delay = 1;
    switch (typeDie) {
        case TypeFalling::front:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1, 0, -1);
            break;
        case TypeFalling::back:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
            break;
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1, 0, -1);
            if (CameraController* cam = camera()) cam->timeFollow = 0.01f;
            delay = 2;
            break;
        default:
            statusHero = StatusHero::fallC;
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1, 0, -1);
            Modules::distanceEnemy = 0;
            // The chaser is pulled up to the hero at once, wherever its stage change had taken it.
            for (EnemyController* chaser : engine().FindObjectsOfType<EnemyController>())
                chaser->SetNearFarPoint(false);
            delay = 3;
            break;
    }
    if (GameObject* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
    Modules::statusGame = StatusGame::over;
    // The wait leaves time for the fall: 1 second as a rule, 2 for backScene and 3 for a catch.
    Invoke("ShowBoxSaveMe", delay);
}

void HeroController::SetBackObjectFollow() {
    // The camera gets its new target before itemCamera is destroyed, so it is not left following
    // an object that is gone.
    if (CameraController* cam = camera()) {
        cam->ResetTimeFollow();
        cam->SetObjectFollow(Modules::mainCharacter.Get());
    }
    if (GameObject* item = itemCamera.Get()) engine().Destroy(item);
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    CallByName(MainCameraObject(), "PageMainGame", "ButtonStopRecord");
    // An online run gets no save-me offer: the room is cancelled and nothing else follows.
    if (Modules::startViewOnline) {
        if (hooks().cancelRoom) hooks().cancelRoom();
        return;
    }
    if (Modules::statusGame != StatusGame::over) return;
    GameObject* box = Modules::mesSaveMeBox.Get();
    if (box && box->GetComponent("MessageSaveMe")) {
        box->SetActive(true);
        if (auto* animator = box->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
        CallByName(box, "MessageSaveMe", "StartShowMessage");
        return;
    }
    // Without the save-me offer the run ends as if it had been declined.
    Log::Info("HeroController: no save-me offer in this scene; the run ends");
    if (hooks().handleGameOver) hooks().handleGameOver();
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::panelCrackGlass.Get();
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
}

// Saves the run at the cost of the board: obstacles and items around the hero are cleared, and the
// chaser count goes back to 2.
void HeroController::RebornSkis() {
    if (ParticleSystem* sparks = Modules::parSkisCollider.Get()) sparks->Play();
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);
    const GameObject* hero = Modules::mainCharacter.Get();
    const Vec3 centre = hero ? hero->transform().position() : transform().position();
    // The radius grows with the speed, so a faster hero gets a longer free stretch: a rangeReborn
    // of 20 at speedGame 1.5 would clear 30 units.
    for (Collider* c : Physics::OverlapSphere(centre, Modules::rangeReborn * Modules::speedGame)) {
        GameObject* object = c->gameObject();
        if (!object) continue;
        if (const auto* barrier = object->GetComponent<BarrierInformation>()) {
            GameObject* parent = barrier->parentBarrier.Get();
            // The whole parent is switched off, since the collider may be only one part of the
            // obstacle; neverDestroy keeps it in place.
            if (parent && !barrier->neverDestroy) {
                if (auto* controller = parent->GetComponent<BarrierController>()) controller->ResetBarrier();
                parent->SetActive(false);
            }
        }
        ClearItem(*object);
    }
    RemoveProgress(TypeItems::hoverboard);
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

// Clears obstacles with the same radius and rules as RebornSkis, but leaves items, the board and
// the chaser count alone.
void HeroController::ClearLandingStretch() {
    const Vec3 centre = transform().position();
    for (Collider* c : Physics::OverlapSphere(centre, Modules::rangeReborn * Modules::speedGame)) {
        GameObject* object = c->gameObject();
        const auto* barrier = object ? object->GetComponent<BarrierInformation>() : nullptr;
        GameObject* parent = barrier ? barrier->parentBarrier.Get() : nullptr;
        if (!parent || barrier->neverDestroy) continue;
        if (auto* controller = parent->GetComponent<BarrierController>()) controller->ResetBarrier();
        parent->SetActive(false);
    }
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    statusHero = StatusHero::fallB;
    // With stop set, ColliderWithBarrier and ShowBoxSaveMe both return at once, so a late contact
    // cannot bring up the offer.
    Modules::statusGame = StatusGame::stop;
    CallByName(MainCameraObject(), "PageMainGame", "ButtonStopRecord");
    CancelInvoke();
}

}  // namespace tb
