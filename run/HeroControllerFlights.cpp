// The flights: the rocket, the trampoline and the head-start ride (the jump with a vehicle's
// height and hold), the balloon with its scene change, and the bonus road with its cover, its
// reward boxes and its exit. The pick-ups that start them are the items half.

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/TerrainController.h"
#include "state/GameHooks.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The animator state in which the scene may be swapped. HoldOverBonusRoad and CheckEffectBonusDone
// both wait for it, so the name must match the state in the cover's animator.
constexpr const char* kCoverShown = "BGEffectBonusRoadShow";

TerrainController* Track() {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* camera = Engine::Current().FindWithTag("MainCamera");
    return camera ? camera->GetComponent<TerrainController>() : nullptr;
}

// Shows or hides the chaser's mesh only; the object stays active. Without a chaser hook or an
// EnemyController nothing happens.
void Chaser(bool show) {
    const auto& chaserOfPage = GameHooks::Get().chaser;
    GameObject* object = chaserOfPage ? chaserOfPage() : nullptr;
    EnemyController* chaser = object ? object->GetComponent<EnemyController>() : nullptr;
    if (!chaser) return;
    if (show) {
        chaser->ShowMesh();
    } else {
        chaser->HideMesh();
    }
}

void HeightFog(bool on) {
    if (!Engine::HasCurrent()) return;
    GameObject* camera = Engine::Current().FindWithTag("MainCamera");
    Component* fog = camera ? camera->GetComponent("ChangeHeightFog") : nullptr;
    if (!fog) return;
    // The values are reset before the component is disabled, so the fog does not keep its last
    // height settings.
    if (!on) fog->type().Call(*fog, "ResetValue");
    fog->SetEnabled(on);
}

bool CoverShown() {
    const GameObject* cover = Modules::panelBGEffectBonus.Get();
    const Animator* animator = cover ? cover->GetComponent<Animator>() : nullptr;
    return animator && animator->IsInState(kCoverShown);
}

void CoverTrigger(const char* trigger, bool show) {
    GameObject* cover = Modules::panelBGEffectBonus.Get();
    if (!cover) return;
    // The cover is switched on before the trigger is set, so its animator is active when the
    // trigger arrives. Closing passes false and leaves the object's active state alone.
    if (show) cover->SetActive(true);
    if (auto* animator = cover->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

// A vehicle that a new flight replaces: its flag and its model go, its flight effect stays.
void DropVehicle(GameObject* hero, bool& flag, const char* model) {
    // Unlike RemoveRocketItem and RemoveCableItem, this does not call RemoveEffectItemFly, which
    // would put speedAddMoreUse back to 1 under the new flight.
    if (!flag) return;
    flag = false;
    Modules::RemoveModelUseItem(hero, model);
}

}  // namespace

// Puts the hero in the lane of the item it picked up. Both lane numbers and oldPointBefore are set
// together, so a later back-step returns to this lane and not to the one before the flight.
void HeroController::SetLaneFollowItem(float pointItems) {
    const int r = RoundToInt(pointItems);
    // Rounded positions from -1 to 1 count as the middle lane: 0.8 rounds to 1 and gives lane 0,
    // 3.2 rounds to 3 and gives 1, -2.7 rounds to -3 and gives -1.
    const int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    const Vec3 p{lane * moveLeftRight, transform().position().y, 0};
    PlaceAt(p);
    oldPointBefore = p;
}

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (ParticleSystem* lines = Modules::parSpeedFly.Get()) lines->Play();
    if (GameObject* box = myCollider.Get()) {
        Vec3 s = box->transform().localScale();
        // The width is worked out from originScaleX, not from the current scale, so a flight that
        // starts during another does not widen the box to four times its size.
        s.x = 2 * originScaleX;
        box->transform().SetLocalScale(s);
    }
}

void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1;
    if (ParticleSystem* lines = Modules::parSpeedFly.Get()) lines->Stop();
    if (GameObject* box = myCollider.Get()) {
        Vec3 s = box->transform().localScale();
        s.x = originScaleX;
        box->transform().SetLocalScale(s);
    }
}

void HeroController::HideBoard() {
    // skisHide changes only when a board was hidden by this call, so going from one vehicle to the
    // next does not lose the board hidden earlier.
    if (GameObject* board = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = board;
}

// Starts a flight from a pick-up: jetpack is the rocket, hoverbike the cable and trampoline the
// jumper; other kinds are ignored. The SetAniAdd methods clear the other two vehicle flags, so by
// the time JumpHero runs only the new one is set.
void HeroController::StartVehicle(TypeItems kind, float pointXItems) {
    const bool rocket = kind == TypeItems::jetpack;
    const bool cable = kind == TypeItems::hoverbike;
    const bool jumper = kind == TypeItems::trampoline;
    if (!rocket && !cable && !jumper) return;
    // A rocket picked up during a rocket flight keeps the model it has; only the flight itself
    // starts again. The cable below works the same way.
    if (rocket && !Modules::useRocket) {
        Modules::SetModelUseItem(gameObject(), codeBody, Modules::itemRocket.Get(), "Rocket", true);
    }
    if (cable && !Modules::useCable) {
        Modules::SetModelUseItem(gameObject(), codeBody, Modules::itemCable.Get(), "Cable", true);
    }
    SetLaneFollowItem(pointXItems);
    Modules::distanceEnemy = 2;
    if (rocket) Modules::useRocket = true;
    if (cable) Modules::useCable = true;
    if (jumper) Modules::useJumper = true;
    if (rocket || cable) {
        const size_t icon = rocket ? 3 : 5;
        // A list that is too short gives an empty sprite instead of a read past its end. The
        // trampoline gets no panel at all.
        const Sprite sprite = icon < Modules::listIconItem.size() ? Modules::listIconItem[icon] : Sprite{};
        Modules::SetPanelShowItem(kind, sprite);
    }
    // The trampoline flies at three quarters of the added speed: if speedAddUseRocket were 4, it
    // would get 3.
    CreateEffectItemFly(jumper ? 0.75f : 1);
    if (rocket) SetAniAddRocket();
    if (cable) SetAniAddCable();
    if (jumper) SetAniAddJumper();
    JumpHero();
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    DropVehicle(gameObject(), Modules::useCable, "Cable");
    // The trampoline's own flight effect stays: the rocket keeps the track fast.
    Modules::useJumper = false;
    // StartRunCycle is given no clip, so typeAniRun has to be chosen before it is called.
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    StartRunCycle();
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    // The vehicle it replaces ends without its own flight effect ending the trampoline's.
    DropVehicle(gameObject(), Modules::useCable, "Cable");
    DropVehicle(gameObject(), Modules::useRocket, "Rocket");
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1, 0, -1);
    ResetDown(false, false);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideBoard();
    DropVehicle(gameObject(), Modules::useRocket, "Rocket");
    Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    StartRunCycle();
}

// The balloon replaces every vehicle. StartBalloon has already ended the flight effect, so
// dropping flags and models is enough here.
void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    DropVehicle(gameObject(), Modules::useCable, "Cable");
    DropVehicle(gameObject(), Modules::useRocket, "Rocket");
    Modules::useJumper = false;
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1, 0, -1);
}

void HeroController::SetAniAddBonus() {
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike}) {
        RemoveProgress(kind);
    }
    // What is still active is removed with false, so that no item starts a clip of its own; the
    // bonus run clip comes last.
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
}

// The three Remove methods end a flight for good: the flag goes, and speed and box width return to
// normal. setAni is false when the caller plays its own clip.
void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

// ---- Balloon

void HeroController::StartBalloon(GameObject* balloon, float pointXItems) {
    if (balloon) {
        // A balloon left from an earlier flight is destroyed, unless it is the same one. With null
        // the current balloon is kept.
        if (GameObject* old = myHotAirBalloon.Get(); old && old != balloon) engine().Destroy(old);
        myHotAirBalloon = balloon;
    }
    SetLaneFollowItem(pointXItems);
    RemoveEffectItemFly();
    doneBackHero = true;
    // Lane change, jump and back-step are all marked as finished, so none of them goes on moving
    // the hero during the flight.
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = true;
    Modules::distanceEnemy = 2;
    Modules::statusGame = StatusGame::flyScene;
    SetAniAddBalloon();
    if (CameraController* cam = camera()) cam->UpdateDeltaPoint(Vec3{0, 3, 0});
    if (GameObject* pool = Modules::poolOthers.Get()) {
        if (auto* rows = pool->GetComponent<HighItemsController>()) rows->ResetAllItems();
    }
}

void HeroController::FlyBalloon() {
    checkFalling = false;
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    SetBodyMode(true, false, false);
    mesFlyBalloon = true;
    HeightFog(true);
    runTimeFlying = 0;
}

// One frame of the balloon flight: rise to balloonHeight, change the scene there, hold for
// timeFlying, then fall.
void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const Vec3 here = transform().position();
    const float step = speedFlying * Time::deltaTime();
    Vec3 next = here;
    // The last step is cut to the distance left: at 59.5 with a height of 60 and a step of 2, the
    // hero rises 0.5. One that is already higher is not pulled down.
    next.y = here.y + std::min(step, std::max(balloonHeight - here.y, 0.0f));
    next.z = 0;
    PlaceAt(next);
    if (next.y < balloonHeight) {
        LowerCameraPitch();
        return;
    }
    // isFlying makes the scene change happen once, on arrival. The hold time also counts only from
    // here, not from the start of the climb.
    if (!isFlying) {
        isFlying = true;
        if (TerrainController* track = Track()) track->SetNewScene(-1);
    }
    runTimeFlying += Time::deltaTime();
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = false;
    // OnCollisionEnter ignores a landing unless checkFalling is set, so LandBalloon depends on
    // this line. The state stays flyScene during the fall.
    checkFalling = true;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* cam = camera()) cam->ResetDeltaPoint();
}

void HeroController::LandBalloon(GameObject* ground) {
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    if (GameObject* balloon = myHotAirBalloon.Get()) {
        // The balloon keeps its world position but now belongs to the ground, so it moves away
        // with it until DestroyBalloon runs 3 seconds later.
        if (ground) balloon->SetParent(ground, true);
        Invoke("DestroyBalloon", 3);
    }
    HeightFog(false);
}

void HeroController::DestroyBalloon() {
    if (GameObject* balloon = myHotAirBalloon.Get()) engine().Destroy(balloon);
    myHotAirBalloon = nullptr;
}

// ---- Bonus road

void HeroController::StartBonusRoad(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    Modules::distanceEnemy = 2;
    // While useBonus is set, ColliderWithBarrier leads off the bonus road instead of ending the
    // run.
    Modules::useBonus = true;
    Modules::SetAllowHoverbike(false);
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
}

// Holds the hero at jumpBonusHeight while the bonus scene is put in place. Returns true as long as
// it holds, and false on the one call that lets the hero drop.
bool HeroController::HoldOverBonusRoad() {
    if (Modules::startBonusRoad) {
        // The bonus scene is ready: drop onto it.
        Modules::statusGame = StatusGame::play;
        Modules::startBonusRoad = false;
        hideMeshBonus = false;
        mesStartMove = false;
        doneMoveLeftRight = true;
        mesStartBack = false;
        doneBackHero = true;
        CallByName(gameObject(), "ShadowFixed", "SetActiveShadow", OperationArg{1});
        for (GameObject* child : gameObject()->children()) child->SetActive(true);
        SetAniFalling();
        if (CameraController* cam = camera()) cam->ResetTimeFollow();
        return false;
    }
    // Runs once, when the cover hides the view: the hero's children and the chaser disappear, the
    // lane becomes the middle one and the track switches to the bonus scene. Earlier than that,
    // the change would be seen.
    if (!hideMeshBonus && CoverShown()) {
        hideMeshBonus = true;
        CallByName(gameObject(), "ShadowFixed", "SetActiveShadow", OperationArg{0});
        for (GameObject* child : gameObject()->children()) child->SetActive(false);
        numberLaneOld = numberLaneNew = 0;
        oldPointBefore = Vec3{0, transform().position().y, 0};
        Chaser(false);
        if (TerrainController* track = Track()) track->SetBonusScene();
        if (CameraController* cam = camera()) {
            cam->SetPointAngle(Vec3{0, 19.5f, -5.5f}, Vec3{25, 0, 0}, Modules::timeShowChest, 1.0f);
            Modules::PlayAudioClipLoop(Modules::audioRoadBonus, cam->gameObject());
        }
        CoverTrigger("TriClose", false);
    }
    // Until the swap the hero keeps its own x, so it does not jump sideways in view; afterwards it
    // waits over the middle lane.
    const Vec3 held{hideMeshBonus ? 0.0f : transform().position().x, jumpBonusHeight, 0};
    PlaceAt(held);
    return true;
}

void HeroController::PayBonusBox() {
    if (!Modules::useBonus) return;
    Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
    const int reward = Random::Range(1, 5);
    // Range leaves out its upper bound, so reward is 1 to 4 and picks one amount each: 3 pays 10,
    // 4 pays 7. A wider range needs more entries here.
    static constexpr int kAmounts[] = {15, 15, 10, 7};
    Modules::BonusMissionsChallenge(reward, "", kAmounts[reward - 1]);
    SetDownBonusRoad(2);
}

// Starts the way out of the bonus road: typeAni 0 falls, 1 plays the crash clip and anything else
// stands idle. The state check keeps a second call from starting another chain of
// CheckEffectBonusDone.
void HeroController::SetDownBonusRoad(int typeAni) {
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    if (typeAni == 0) {
        SetAniFalling();
    } else if (typeAni == 1) {
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
    } else {
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    }
    CoverTrigger("TriOpen", true);
    Invoke("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    if (!CoverShown()) {
        // Asks again every 0.1 seconds until the cover hides the view; the normal scene comes back
        // only after that.
        Invoke("CheckEffectBonusDone", 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    // The hero comes back high over the middle lane, and with checkFalling set it drops onto the
    // new scene and lands as after a jump.
    const Vec3 top{0, jumpCableHeight, 0};
    PlaceAt(top);
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartJump = false;
    mesStartBack = false;
    doneBackHero = true;
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7);
    // StartBonusRoad set the count to 2, so 1 or less means a bump on the bonus road: the chaser
    // is shown again and UpdateFarEnemy is scheduled.
    if (Modules::distanceEnemy <= 1) {
        Chaser(true);
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
    if (TerrainController* track = Track()) track->SetNewScene(-1);
    Modules::runAffterDownBonus = true;
    if (CameraController* cam = camera())
        Modules::PlayAudioClipLoop(Modules::audioBackgrond, cam->gameObject());
    CoverTrigger("TriClose", false);
    // Play comes last: until then SetDownBonusRoad returns at once and OnCollisionEnter only notes
    // what was touched.
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}

}  // namespace tb
