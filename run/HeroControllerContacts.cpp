// How the hero judges what it touches: which side of its box a contact is on, landings from below,
// and leaving the surface it stood on. What a side or front contact then does (bumps, the
// back-step, crashes) is in HeroControllerCollisions.cpp.

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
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
        StandOn(collision);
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

// The physics world pushes a body out of another over several steps, along the shortest way out.
// Left to it, a landing sinks into the ground for a moment, and one that meets the upper edge of an
// obstacle's front is pushed out sideways and runs on inside it. A landing puts the feet on the
// surface at once and stops the fall there.
void HeroController::StandOn(const Collision& collision) {
    const GameObject* box = myCollider.Get();
    const Collider* surface =
        collision.collider ? collision.collider : collision.gameObject->GetComponent<Collider>();
    if (!box || !surface) return;
    const Collider* own = box->GetComponent<Collider>();
    if (!own) return;
    const float feet = own->bounds().min().y;
    const Bounds under = surface->bounds();
    float top = under.max().y;
    // Over the surface, its height where the hero is (ramps); in front of it (a box's upper edge
    // met from the front), the box's top, which the track brings under the hero next.
    const Vec3 here = transform().position();
    RaycastHit hit;
    const Vec3 above{here.x, top + 0.5f, here.z};
    if (Physics::Raycast(above, Vec3{0, -1, 0}, under.size().y + 1, Physics::kAllLayers, hit, body()) &&
        hit.collider == surface) {
        top = hit.point.y;
    } else if (!dynamic_cast<const BoxCollider*>(surface)) {
        return;
    }
    // Deeper than a step is not a landing (a front contact judges it).
    if (feet >= top || top - feet > 1.5f) return;
    PlaceAt(here + Vec3{0, top - feet, 0});
    if (Rigidbody* rb = body(); rb && !rb->isKinematic()) {
        Vec3 v = rb->velocity();
        v.y = std::max(v.y, 0.0f);
        rb->SetVelocity(v);
    }
}

void HeroController::OnCollisionExit(const Collision& collision) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    // Once the next piece of ground has been recorded, leaving the previous one must not start a
    // fall.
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
