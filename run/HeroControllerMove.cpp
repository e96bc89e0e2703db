// The hero's lane changes, jumps, ducks and falls, and the one-swipe buffer between them.

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "run/BonusRoadDown.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "state/PanelShowUseItem.h"

namespace tb {
namespace {

// Turns swipes into lane changes, jumps and ducks, and moves the hero through them frame by frame.
// MoveLeft, MoveRight, MoveUp and MoveDown either start an action or, when the hero is busy, can
// leave a code in addMoreMove, which SetDoneMoveLeftRight replays through AutoControlLast.
// RunMoveHero and RunJumpHero advance the started action, and SetFallJumpHero turns the top of a
// jump or flight into a fall. The done flags, mesStartMove, mesStartJump and checkFalling tie
// these steps together, so each exit has to leave them consistent.
bool Riding() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

}  // namespace

// ---- Lane change

void HeroController::MoveLeft(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        // The slot holds one code: 1 left, 2 right, 3 up, 4 down, 0 none. A later swipe overwrites
        // an earlier one.
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // Lanes run from -1 to 1. From the left lane a further swipe left is refused only in the
    // guide, the bonus or a flight; in a plain run MoveHero does start towards lane -2.
    if (numberLaneOld < 0 && (Modules::gameGuide == "YES" || Modules::useBonus || Riding())) return;
    AdvanceGuide(0);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    // During a jump or a fall the hero still changes lane but keeps the current animation.
    if ((doneJumpHero || Riding()) && !checkFalling) StartAnimationSide(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld >= 1 && (Modules::gameGuide == "YES" || Modules::useBonus || Riding())) return;
    AdvanceGuide(1);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    if ((doneJumpHero || Riding()) && !checkFalling) StartAnimationSide(false);
}

void HeroController::MoveHero(bool moveLeft) {
    // A value of 1 blocks further moves left and 2 blocks moves right. A move the other way counts
    // from the lane the hero was heading for: heading from 1 to 2, a swipe left leads back to 1.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
    oldPointBefore = Vec3{numberLaneOld * moveLeftRight, transform().position().y, 0};
    doneMoveLeftRight = false;
    numberLaneNew = moveLeft ? numberLaneOld - 1 : numberLaneOld + 1;
    // The sign of the movement, -1 for left and 1 for right, used by RunMoveHero to detect
    // arrival.
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::RunMoveHero() {
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect) {
        mesStartMove = false;
    }
    if (stopMoveLeftRight || !mesStartMove) return;
    const Vec3 here = transform().position();
    // Keeps the current height, as RunJumpHero keeps the current x, so a lane change and a jump
    // can run in the same frames.
    const Vec3 target{numberLaneNew * moveLeftRight, here.y, 0};
    const Vec3 next = MoveTowards(here, target, speedMove * Time::deltaTime());
    PlaceAt(next);
    // The sign makes the remaining distance positive in both directions until the lane is reached
    // or passed. With a target of -10 and the hero at -4, (-10 + 4) * -1 is 6, so the move goes
    // on.
    if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const Vec3 p{numberLaneNew * moveLeftRight, transform().position().y, 0};
    // Snaps to the exact lane centre, so small errors do not add up over many moves.
    PlaceAt(p);
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    // The new lane may have no ground close below, for example after leaving a roof sideways, so
    // the fall is checked now.
    SetFallingAfterAction(true, true);
    // Must come last: until doneMoveLeftRight is true and the lane is updated, a replayed side
    // swipe would only be stored again.
    AutoControlLast();
}

void HeroController::AutoControlLast() {
    if (Modules::statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        case 1:
            // Unlike a direct swipe, a stored one is not carried out beyond the outer lane.
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3:
            MoveUp(true);
            break;
        case 4:
            MoveDown(true);
            break;
        default:
            break;
    }
}

// ---- Jump

void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    AdvanceGuide(2);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    StartAnimationJump();
    statusHero = StatusHero::jump;
}

// Picks speed, ceiling and body mode for the jump. The order of the branches is the priority:
// bonus effect, trampoline, rocket, cable, then shoes. Ordinary and shoe jumps set the ceiling
// relative to the current height, the others to a fixed height.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const float y = transform().position().y;
    // During an unfinished move the point stored earlier is kept, since the hero is then between
    // lanes.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = Vec3{numberLaneOld * moveLeftRight, y, 0};
    bool kinematic = false;
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0;
    timeLerpJump = 1;
    maxHeightJump = y + jumpNormalHeight;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        // A kinematic body is not pulled down by gravity, so PlaceAt alone decides the height.
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpBonusHeight;
        Modules::startBonusRoad = false;
        if (GameObject* panel = Modules::panelBGEffectBonus.Get()) {
            panel->SetActive(true);
            if (auto* animator = panel->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        kinematic = true;
        countTimeFallJumper = 0;
        maxHeightJump = jumpJumperHeight;
        timeLerpJump = 0.03f;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpRocketHeight;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        kinematic = true;
        timeLerpJump = 0.02f;
        maxHeightJump = jumpCableHeight;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        const GameObject* ray = pointCheckRay.Get();
        const Vec3 origin = ray ? ray->transform().position() : transform().position();
        RaycastHit hit;
        const bool roof =
            Physics::Raycast(origin, Vec3{0, 1, 0}, Physics::kInfinity, Physics::kAllLayers, hit, body());
        // Under a low roof the shoes give an ordinary jump.
        if (!roof || hit.point.y > y + jumpPowerHeight + 3.6f) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
        countTimeFallPower = 0;
    }
    SetBodyMode(kinematic, false, false);
    doneJumpHero = false;
    timeBeginJump = 1;
    addMoreMove = 0;
    mesStartJump = true;
    // In a flight the follow time grows with height; RunJumpHero keeps updating it by the same
    // formula on the way up.
    if (CameraController* cam = camera()) cam->timeFollow = Riding() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // Counted per frame, not per second: the rise slows over its first fifty frames.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const Vec3 here = transform().position();
    const Vec3 target{here.x, maxHeightJump, 0};
    // The divisor goes from 1 to 1.5, so a speed of 30 drops to 20 by the end of the slowing.
    const Vec3 next = MoveTowards(here, target, (speedJump / timeBeginJump) * Time::deltaTime());
    PlaceAt(next);
    if (target.y - next.y <= 0) {
        // Called again each frame at the ceiling until it clears mesStartJump; the hover times
        // below rely on this.
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules::useJumper && next.y < jumpJumperHeight) ||
                          (Modules::useRocket && next.y < jumpRocketHeight) ||
                          (Modules::useCable && next.y < jumpCableHeight);
    if (!climbing) return;
    if (CameraController* cam = camera()) cam->timeFollow = timeLerpJump * next.y;
    LowerCameraPitch();
}

void HeroController::LowerCameraPitch() {
    CameraController* cam = camera();
    if (!cam) return;
    Vec3 angles = cam->transform().eulerAngles();
    // Angles may come back as 0 to 360, so 350 is read as -10. Without this the lowering would
    // start from 350 and turn the camera the long way round.
    const float pitch = angles.x > 180 ? angles.x - 360 : angles.x;
    angles.x = std::max(pitch - 70 * Time::deltaTime(), 0.0f);
    cam->transform().SetEulerAngles(angles);
}

bool HeroController::VehicleTimerShown() const {
    const GameObject* list = Modules::containMesItems.Get();
    if (!list) return false;
    for (const PanelShowUseItem* panel : list->GetComponentsInChildren<PanelShowUseItem>()) {
        if (panel->codeItemNow == TypeItems::jetpack || panel->codeItemNow == TypeItems::hoverbike)
            return true;
    }
    return false;
}

void HeroController::SetFallJumpHero() {
    // A jump that ran into a side wall ends in a return to the lane instead of a fall.
    // mesStartJump is not cleared here.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // While a jetpack or hoverbike panel is open the hero stays at the ceiling; closing the panel
    // is what lets the fall begin.
    if (VehicleTimerShown()) return;
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        // The bonus-road hold keeps the hero up until the road is ready below.
        if (HoldOverBonusRoad()) return;
        if (countTimeFallNormal < timeFallNormal) {
            countTimeFallNormal += Time::deltaTime();
            return;
        }
    } else {
        const float dt = Time::deltaTime();
        // The special hover time runs first and the normal one after it, so they add up: 0.2 for
        // the shoes and 0.1 normal give about 0.3 seconds in the air.
        if (Modules::useJumper) {
            if (countTimeFallJumper < timeFallJumper) {
                countTimeFallJumper += dt;
                return;
            }
        } else if (Modules::usePower) {
            if (countTimeFallPower < timeFallPower) {
                countTimeFallPower += dt;
                return;
            }
        }
        if (countTimeFallNormal < timeFallNormal) {
            countTimeFallNormal += dt;
            return;
        }
    }
    mesStartJump = false;
    checkFalling = true;
    // The body must leave kinematic mode before the push, since forces do not move a kinematic
    // body.
    SetRigibodyNormal();
    oldPointBefore = Vec3{numberLaneOld * moveLeftRight, transform().position().y, 0};
    AddForceHero(7);
    bool vehicleEnded = true;
    if (Modules::useJumper) {
        RemoveJumperItem(true);
    } else if (Modules::useRocket) {
        RemoveRocketItem(true);
    } else if (Modules::useCable) {
        RemoveCableItem(true);
        // The head start drops the hero from high above, where it could not see what it lands
        // in front of: the stretch it lands on is cleared, as for a revival.
        ClearLandingStretch();
    } else {
        vehicleEnded = false;
    }
    if (vehicleEnded) {
        // Undoes the follow time that was scaled by height during the flight.
        if (CameraController* cam = camera()) cam->ResetTimeFollow();
    }
}

// ---- Duck

void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // A jump in progress is not a reason to refuse: the duck cuts it short by clearing
    // mesStartJump and pushing harder than a normal fall does.
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    AdvanceGuide(3);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    AddForceHero(20);
    StartAnimationDown();
    SetColliderScale(0.5f);
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
    }
}

void HeroController::SetColliderScale(float factor) {
    GameObject* box = myCollider.Get();
    if (!box) return;
    Vec3 scale = box->transform().localScale();
    // Both values are computed from the stored originals, so halving twice still gives half.
    // Lowering the centre with the height keeps the feet in place: height 4 centred at 2 becomes
    // height 2 centred at 1.
    scale.y = originScaleY * factor;
    box->transform().SetLocalScale(scale);
    Vec3 p = box->transform().localPosition();
    p.y = originPointY * factor;
    box->transform().SetLocalPosition(p);
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
    // Does nothing when the hero is not ducking, so other moves can call it freely. True means
    // that the hero went over to falling.
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    isDown = false;
    SetColliderScale(1);
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- Falling and the ground

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    // Flights, unfinished jumps and the scripted scenes control the height themselves, so no fall
    // may start from here during them.
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
        return false;
    if (Riding() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    const GameObject* ray = pointCheckRay.Get();
    const Vec3 origin = ray ? ray->transform().position() : transform().position();
    RaycastHit hit;
    // A bottomless gap counts as near: the world bounds end the run should the hero sink.
    if (!Physics::Raycast(origin, Vec3{0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit, body()))
        return true;
    if (const GameObject* object = hit.gameObject()) {
        // On such a piece its trap status alone decides, whatever the distance.
        if (const auto* trap = object->GetComponent<BonusRoadDown>()) return !trap->GetStatusTrap();
    }
    // Measured from the ray's origin, not the feet. With the origin at 8 and a limit of 5.5,
    // ground at 3 is near and ground at 2 is not.
    return std::abs(hit.point.y - origin.y) <= heightCheck;
}

// Landing ends any jump or fall. Setting doneJumpHero is what lets MoveUp accept the next jump.
void HeroController::HandleOnTerrain() {
    oldPointBefore = Vec3{numberLaneOld * moveLeftRight, transform().position().y, 0};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
    statusHero = StatusHero::run;
}

}  // namespace tb
