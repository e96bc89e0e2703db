// How the hero judges what it touches: which side of its box a contact is on, landings from below,
// and leaving the surface it stood on. What a side or front contact then does (bumps, the
// back-step, crashes) is in HeroControllerCollisions.cpp.

#include <cmath>

#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

TypeCollider JudgeSide(const HeroController& hero, const Collision& collision,
                       const BarrierInformation* barrier) {
    const GameObject* other = collision.gameObject;
    const Transform& otherTransform = other->transform();
    TypeCollider side = TypeCollider::front;
    const GameObject* box = hero.myCollider.Get();
    if (!collision.contacts.empty() && box) {
        const Vec3 p = collision.contacts.back().point;
        const Vec3 local = box->transform().InverseTransformPoint(p);
        const float limit = hero.isDown ? -0.1f : -0.4f;
        const bool sameLaneAsBefore = std::abs(otherTransform.position().x - hero.oldPointBefore.x) < 1.5f;
        if (local.y < limit) {
            side = TypeCollider::bottom;
            // A point well below the obstacle's top is its front, not its roof.
            const float top = otherTransform.localScale().y * 0.5f + otherTransform.position().y;
            if (barrier && barrier->typeBarrier != TypeBarrier::neverFall && p.y < top - 1.5f)
                side = TypeCollider::front;
        } else if (local.x < -0.05f || local.x > 0.05f) {
            side = local.x < 0 ? TypeCollider::left : TypeCollider::right;
            if (sameLaneAsBefore) side = TypeCollider::front;
        } else {
            side = TypeCollider::front;
            if (otherTransform.position().z < hero.transform().position().z) {
                side = TypeCollider::bottom;
            } else if (barrier && barrier->typeBarrier == TypeBarrier::neverFall && sameLaneAsBefore) {
                side = TypeCollider::bottom;
            }
        }
    }
    if (barrier) {
        bool wallTest = side == TypeCollider::front || side == TypeCollider::bottom;
        if (barrier->typeBarrier == TypeBarrier::slowSpeed) {
            side = TypeCollider::slower;
            wallTest = false;
        } else if (barrier->typeBarrier == TypeBarrier::alwaysFall) {
            side = TypeCollider::front;
            wallTest = true;
        }
        if (wallTest) {
            if (barrier->isWallLeft) {
                side = TypeCollider::left;
            } else if (barrier->isWallRight) {
                side = TypeCollider::right;
            }
        }
    }
    return side;
}

}  // namespace

void HeroController::OnCollisionEnter(const Collision& collision) {
    if (onlyShowMenu > 0 || !collision.gameObject) return;
    GameObject* other = collision.gameObject;
    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = other;
        return;
    }
    doneJumpHero = true;
    // Lets the run cycle come back after a jump or fall.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    const BarrierInformation* barrier = other->GetComponent<BarrierInformation>();
    typeCollider = JudgeSide(*this, collision, barrier);
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = other;
    if (Modules::useJumper || Modules::useRocket || Modules::useCable) return;  // vehicles pass through
    if (typeCollider == TypeCollider::bottom) {
        if (!checkFalling) return;
        if (status == StatusGame::flyScene) {
            if (mesAniRunNow == TypeAniRun::balloonDriver) LandBalloon(other);
            return;
        }
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
        return;
    }
    RespondToContact(collision, typeCollider);
}

void HeroController::OnCollisionExit(const Collision& collision) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    if (!collision.gameObject || collision.gameObject != checkEnterExitCol.Get()) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        if (CameraController* cam = camera()) cam->ResetTimeFollow();
    }
}

}  // namespace tb
