/*
 * Runs a chain of timed vertical moves: OnCollisionEnter starts the dip, Update carries the piece
 * through the dip and the rise, and a delayed StartTrap begins the final fall. The startRun flags
 * mark the current phase; all three are false before the contact, during the pause and after the
 * fall.
 */
#include "run/BonusRoadDown.h"

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace tb {
namespace {
// Frame times summed in floats fall a hair short of a phase's length (sixty sixtieths are not 1).
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// Re-arms the piece each time it is enabled. The pending StartTrap has to be cancelled, or a fall
// scheduled during the previous use would start without a new contact.
void BonusRoadDown::OnEnable() {
    statusRun = false;
    CancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& collision) {
    if (statusRun || !collision.gameObject) return;
    if (collision.gameObject->layer != engine().layers().NameToLayer("KZP-Hero")) return;
    // The hero's first touch decides, once per laying-down of the chunk, whether this piece drops.
    statusRun = true;
    if (Random::Range(0, 100) < percentPlay) {
        runStart = 0;
        startRunStart = true;
    }
}

void BonusRoadDown::MoveY(float dy) {
    GameObject* moving = parentTran ? parentTran.Get() : gameObject();
    Vec3 p = moving->transform().localPosition();
    p.y += dy;
    moving->transform().SetLocalPosition(p);
}

void BonusRoadDown::Update() {
    const float dt = Time::deltaTime();
    if (startRunStart) {
        // With the defaults the dip covers 16 × 0.2 = 3.2 units and the rise 8 × 0.4 = 3.2, so the
        // piece comes back to about its old level; changing one pair means matching the other. The
        // fall then covers 70 × 2 = 140 units.
        MoveY(-speedDownStart * dt);
        runStart += dt;
        if (runStart >= timeDownStart - kTimeSlack) {
            startRunStart = false;
            runEnd = 0;
            startRunEnd = true;
        }
    } else if (startRunEnd) {
        MoveY(speedDownEnd * dt);
        runEnd += dt;
        if (runEnd >= timeDownEnd - kTimeSlack) {
            startRunEnd = false;
            // The pause lasts 0.1 to 0.5 s by default. No phase flag is set meanwhile, so the
            // piece rests and GetStatusTrap still returns false.
            Invoke("StartTrap", Random::Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        MoveY(-speedDownTrap * dt);
        runTrap += dt;
        if (runTrap >= timeDownTrap - kTimeSlack) startRunTrap = false;
    }
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

void BonusRoadDown::Describe(TypeDescriber<BonusRoadDown>& d) {
    using B = BonusRoadDown;
    d.Field("parentTran", &B::parentTran)
        .Field("timeFall", &B::timeFall)
        .Field("timeDownStart", &B::timeDownStart)
        .Field("timeDownEnd", &B::timeDownEnd)
        .Field("timeDownTrap", &B::timeDownTrap)
        .Field("speedDownStart", &B::speedDownStart)
        .Field("speedDownEnd", &B::speedDownEnd)
        .Field("speedDownTrap", &B::speedDownTrap)
        .Field("percentPlay", &B::percentPlay)
        .Field("statusRun", &B::statusRun)
        .Field("runStart", &B::runStart)
        .Field("runEnd", &B::runEnd)
        .Field("runTrap", &B::runTrap)
        .Field("startRunStart", &B::startRunStart)
        .Field("startRunEnd", &B::startRunEnd)
        .Field("startRunTrap", &B::startRunTrap);
    d.Operation("StartTrap", &B::StartTrap);
}

TB_COMPONENT(BonusRoadDown)

}  // namespace tb
