/*
 * Holds the run hero's life cycle, its rigidbody helpers, the probes above and below it, the guide
 * texts and the state dump. ReStart puts the hero on the centre lane, clears the movement flags
 * and starts the timed calls; from then on Update advances the lane change, jump, step back and
 * balloon flight each frame and checks the world's bounds last. A hero set up for the menu has no
 * rigidbody and skips both. Much of the exchange with other components goes through the globals in
 * Modules, such as statusGame and distanceEnemy, while the run-end and room services are reached
 * through hooks().
 */
#include "run/HeroController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {

namespace {
// The camera stops sinking under roofs while the hero's model is hidden on the bonus road.
const bool kCameraReadsHero = [] {
    // The constant exists so that its initializer runs at program start and installs the hook; its
    // value is not read. A followed object without a HeroController counts as shown.
    CameraController::hooks().hideMeshBonus = [](const GameObject& followed) {
        const auto* hero = followed.GetComponent<HeroController>();
        return hero && hero->hideMeshBonus;
    };
    return true;
}();
}  // namespace

// The object is made on the first call, so code that runs during static initialisation already
// finds it constructed.
HeroHooks& HeroController::hooks() {
    static HeroHooks h;
    return h;
}

// Looked up on each call, because SetupShowMenu can destroy the body. It is null from then on, and
// callers have to check for it.
Rigidbody* HeroController::body() const { return GetComponent<Rigidbody>(); }

// Null while there is no main camera or it carries no CameraController.
CameraController* HeroController::camera() const {
    if (Camera* main = Camera::main()) {
        if (auto* c = main->GetComponent<CameraController>()) return c;
    }
    return nullptr;
}

void HeroController::Awake() {
    if (!aniHero) aniHero = GetComponent<Animation>();
    // The scale and height of the collider box are noted once, at wake-up. Without a box the three
    // fields keep the values they had.
    if (GameObject* box = myCollider.Get()) {
        originScaleY = box->transform().localScale().y;
        originScaleX = box->transform().localScale().x;
        originPointY = box->transform().localPosition().y;
    }
    // The dump follows whichever hero is running, so bots see the new one after every reset.
    engine().AddDumpSection("hero", [] {
        // Nothing is captured: the hero is looked up in Modules each time a dump is taken, and
        // without one the section is null.
        GameObject* hero = Modules::mainCharacter.Get();
        const HeroController* c = hero ? hero->GetComponent<HeroController>() : nullptr;
        return c ? c->DumpHero() : Json(nullptr);
    });
}

void HeroController::Start() {}

void HeroController::OnDestroy() {}

// A value of 1 or more makes this a display model: the body is removed at once, so physics no
// longer moves it, and Update and ReStart return early. Going back to 0 does not add the body
// again.
void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (onlyShowMenu >= 1) {
        if (Rigidbody* rb = body()) engine().DestroyImmediate(rb);
    }
}

void HeroController::ReStart() {
    if (onlyShowMenu >= 1) return;
    if (CameraController* cam = camera()) cam->ResetTimeFollow();
    // The start flags are cleared and the done flags set together, so that no lane change, jump or
    // step back from the last run carries over into this one.
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    ResetDown(false, false);
    numberLaneNew = numberLaneOld = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Only x and z return to the origin; the height stays as it is, and the downward push below
    // brings the hero to the ground.
    Vec3 p{0, transform().position().y, 0};
    PlaceAt(p);
    oldPointBefore = p;
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7);
    typeAniRun = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
    // Pending timed calls are dropped before new ones are made; otherwise each restart would add
    // another repeating CheckCeintBlock to the one already running.
    CancelInvoke();
    // Runs once, timeFarEnemy seconds into the run, and lets the chaser drop back one stage.
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::Update() {
    // Only stop halts the hero here. After a crash, in the state over, the movement steps still
    // run, so a jump or step back that has begun can finish.
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    // A sleeping body is no longer simulated, gravity included, so it is woken here. A sleep asked
    // for through RemoveForceHero therefore lasts only until the next Update that gets this far.
    if (Rigidbody* rb = body(); rb && rb->IsSleeping()) rb->WakeUp();
    // Restricted to play because the check itself sets the state to over; without the condition a
    // hero outside the bounds would end the run again in every frame.
    if (Modules::statusGame == StatusGame::play) CheckWorldBounds();
}

// Handles a hero that has fallen or drifted out of the track. On the bonus road, dropping below -5
// only leads off that road. Otherwise the run ends below -50 or beyond 10 units to either side: y
// -6 is harmless on the street, while x 10.5 ends the run at any height.
void HeroController::CheckWorldBounds() {
    const Vec3 p = transform().position();
    if (Modules::useBonus && p.y < -5) {
        SetDownBonusRoad(0);
        return;
    }
    // Written as the condition for being inside, so a position that is not a number fails it and
    // ends the run as well.
    if (p.y >= -50 && p.x <= 10 && p.x >= -10) return;
    Log::Info("HeroController: the hero left the world at (" + std::to_string(p.x) + ", " +
              std::to_string(p.y) + "); the run ends");
    // The room is left while the race still counts as running, so the opponent is told of the
    // loss; clearing the flag first would drop the result.
    if (Modules::startViewOnline && hooks().resetRoom) hooks().resetRoom();
    Modules::startViewOnline = false;
    // The state changes before the service is called, so the service already finds the run over.
    Modules::statusGame = StatusGame::over;
    if (hooks().handleGameOver) {
        hooks().handleGameOver();
    } else {
        Log::Warning("HeroController: no run-end service is installed; the run stays over");
    }
}

void HeroController::SetBodyMode(bool kinematic, bool gravity, bool interpolate) {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(gravity);
    rb->SetInterpolate(interpolate);
}

// Moves the transform and the body's own pose together, so that the two do not disagree about
// where the hero stands after a jump to a new place.
void HeroController::PlaceAt(Vec3 position) {
    transform().SetPosition(position);
    if (Rigidbody* rb = body()) rb->SetPosition(position);
}

// The flags stand for kinematic, gravity and interpolation, in that order: the body moves by
// physics, falls and is smoothed between steps.
void HeroController::SetRigibodyNormal() { SetBodyMode(false, true, true); }

// Gives the hero a downward speed; a positive value points down. The old velocity is cleared
// first, so repeated calls replace each other and do not add up. With value 7, speedGame 1.5 and
// numSpeedAct 1 the body gets -10.5 units per second in y, whatever its mass. A kinematic body
// gets no push.
void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    rb->AddForce(Vec3{0, -value * Modules::speedGame * numSpeedAct, 0}, ForceMode::velocityChange);
    rb->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->SetVelocity(Vec3{});
    rb->SetAngularVelocity(Vec3{});
    if (sleep) rb->Sleep();
}

// Only a slowdown is lifted: 0.6 becomes 1, while a boost of 1.5 stays.
void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1) Modules::speedAddMoreUse = 1;
}

// Casts down the centre line, at x 0 and z 0, from the height of the ray point or else of the
// hero. A hit counts as ground when it is on the terrain layer without a BarrierInformation, or is
// a barrier marked neverDestroy. Other hits are passed through, up to six casts in all. The result
// 0 can mean ground at height 0 or no ground found, and a caller cannot tell which.
float HeroController::GetGroundNear() {
    const GameObject* ray = pointCheckRay.Get();
    Vec3 start{0, ray ? ray->transform().position().y : transform().position().y, 0};
    const int terrain = engine().layers().NameToLayer("KZP-Terrain");
    for (int i = 0; i < 6; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(start, Vec3{0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit, body()))
            return 0;
        const GameObject* object = hit.gameObject();
        const BarrierInformation* barrier = object ? object->GetComponent<BarrierInformation>() : nullptr;
        if (object && ((object->layer == terrain && !barrier) || (barrier && barrier->neverDestroy)))
            return hit.point.y;
        // The next cast starts 0.1 below the rejected surface so that it does not hit the same one
        // again. After a crate top at 3 it starts at 2.9 and can reach the road at 0.
        start = Vec3{0, hit.point.y - 0.1f, 0};
    }
    return 0;
}

// Moves the chaser one stage away, from 0 to 1 or from 1 to 2, and holds at 2. EnemyController
// notices the new value in its next Update and starts the move.
void HeroController::UpdateFarEnemy() { Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2); }

// Decides from what is overhead whether the hoverbike may be used. Open sky allows it, and a roof
// forbids it unless it is on the layer "Default", which leaves the last answer standing. The early
// return also keeps the last answer. Called every half second, the answer can lag behind the track
// by that much.
void HeroController::CheckCeintBlock() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus) return;
    const GameObject* ray = pointCheckRay.Get();
    const Vec3 origin = ray ? ray->transform().position() : transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vec3{0, 1, 0}, Physics::kInfinity, Physics::kAllLayers, hit, body())) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    const GameObject* roof = hit.gameObject();
    if (roof && roof->layer == engine().layers().NameToLayer("Default")) return;
    Modules::SetAllowHoverbike(false);
}

namespace {

// One line of the guide. The text is a pointer to one of the lists in AllLanguages, which must
// outlive the step, and the angle matters only while the arrow is shown.
struct GuideStep {
    TextList* text;
    bool arrowShown;
    float arrowAngle;
};

// Without an arrow step only the text changes and the pointer stays as it was. A missing panel,
// label or pointer is passed over without an error.
void ShowGuide(const std::string& text, const GuideStep* arrow) {
    GameObject* panel = Modules::panelGameGuide.Get();
    if (!panel) return;
    if (GameObject* label = Modules::GetChildObject(panel, "TextGuide")) {
        if (Text* t = label->GetComponent<Text>()) t->text = text;
    }
    if (!arrow) return;
    if (GameObject* pointer = Modules::GetChildObject(panel, "ArrowGuide")) {
        pointer->SetActive(arrow->arrowShown);
        if (arrow->arrowShown) pointer->transform().SetLocalEulerAngles(Vec3{0, 0, arrow->arrowAngle});
    }
}

const std::string& GuideText(const TextList& list) {
    // An index outside the table is pulled to its nearest end, so -1 reads the first language.
    const int index = std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1);
    return list[static_cast<size_t>(index)];
}

}  // namespace

// Moves the guide on by one step, but only if it still stands at the step the caller has just
// completed, so repeating a swipe does not skip ahead. AdvanceGuide(1) at stepGuide 1 sets it to 2
// and shows playSwipeUp with the arrow at 270 degrees.
void HeroController::AdvanceGuide(int stepBefore) {
    if (Modules::gameGuide != "YES" || Modules::stepGuide != stepBefore) return;
    Modules::stepGuide = stepBefore + 1;
    const GuideStep steps[] = {
        {&AllLanguages::playSwipeRight, true, 180},
        {&AllLanguages::playSwipeUp, true, 270},
        {&AllLanguages::playSwipeDown, true, 90},
        {&AllLanguages::playUseHoverboard, false, 0},
    };
    // Checked after the counter has moved, so a step beyond the table still counts but leaves the
    // panel's text unchanged.
    if (stepBefore < 0 || stepBefore >= 4) return;
    const GuideStep& step = steps[stepBefore];
    ShowGuide(GuideText(*step.text), &step);
}

void HeroController::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.Get()) panel->SetActive(false);
    if (GameObject* camera = engine().FindWithTag("MainCamera")) {
        // The operation is searched by name among the camera's components, so this code needs no
        // knowledge of the type that offers it. Only the first match is called.
        for (const auto& c : camera->components()) {
            if (c->type().FindOperation("ShowMissionsChallenge")) {
                c->type().Call(*c, "ShowMissionsChallenge");
                break;
            }
        }
    }
}

std::string HeroController::ClipPlaying() const {
    const Animation* animation = aniHero.Get();
    if (!animation) return {};
    for (const auto& state : animation->states()) {
        // With several enabled states the first in the list is reported.
        if (state->enabled) return state->name;
    }
    return {};
}

Json HeroController::DumpHero() const {
    const Vec3 p = transform().position();
    Json j;
    j["position"] = Json::array({p.x, p.y, p.z});
    j["numberLaneOld"] = numberLaneOld;
    j["numberLaneNew"] = numberLaneNew;
    // The enum value serves as an index, so the name tables must list the names in the order of
    // the enum, starting at 0.
    j["statusHero"] = EnumNames<StatusHero>::names[static_cast<size_t>(statusHero)];
    j["mesStartMove"] = mesStartMove;
    j["doneMoveLeftRight"] = doneMoveLeftRight;
    j["mesStartJump"] = mesStartJump;
    j["doneJumpHero"] = doneJumpHero;
    j["checkFalling"] = checkFalling;
    j["isDown"] = isDown;
    j["mesStartBack"] = mesStartBack;
    j["doneBackHero"] = doneBackHero;
    j["addMoreMove"] = addMoreMove;
    j["mesAniRunNow"] = EnumNames<TypeAniRun>::names[static_cast<size_t>(mesAniRunNow)];
    j["typeAniRun"] = EnumNames<TypeAniRun>::names[static_cast<size_t>(typeAniRun)];
    j["clip"] = ClipPlaying();
    return j;
}

void HeroController::Describe(TypeDescriber<HeroController>& d) {
    using H = HeroController;
    // Each text is the name under which the field is reached from outside C++. The compiler does
    // not compare it with the member, so renaming one does not change the other.
    d.Field("moveLeftRight", &H::moveLeftRight)
        .Field("speedMoveLeftRight", &H::speedMoveLeftRight)
        .Field("speedMoveBack", &H::speedMoveBack)
        .Field("jumpNormalHeight", &H::jumpNormalHeight)
        .Field("speedJumpNormal", &H::speedJumpNormal)
        .Field("jumpPowerHeight", &H::jumpPowerHeight)
        .Field("speedJumpPower", &H::speedJumpPower)
        .Field("jumpRocketHeight", &H::jumpRocketHeight)
        .Field("speedJumpRocket", &H::speedJumpRocket)
        .Field("jumpJumperHeight", &H::jumpJumperHeight)
        .Field("speedJumpJumper", &H::speedJumpJumper)
        .Field("jumpCableHeight", &H::jumpCableHeight)
        .Field("speedJumpCable", &H::speedJumpCable)
        .Field("jumpBonusHeight", &H::jumpBonusHeight)
        .Field("speedJumpBonus", &H::speedJumpBonus)
        .Field("balloonHeight", &H::balloonHeight)
        .Field("speedBalloonFly", &H::speedBalloonFly)
        .Field("numSpeedAct", &H::numSpeedAct)
        .Field("numSpeedAni", &H::numSpeedAni)
        .Field("pointCheckRay", &H::pointCheckRay)
        .Field("myCollider", &H::myCollider)
        .Field("mySkis", &H::mySkis)
        .Field("skisHide", &H::skisHide)
        .Field("idHero", &H::idHero)
        .Field("codeBody", &H::codeBody)
        .Field("costHero", &H::costHero)
        .Field("noteHero", &H::noteHero)
        .Field("iconSale", &H::iconSale)
        .Field("listObjectHide", &H::listObjectHide)
        .Field("modelIdelStun", &H::modelIdelStun)
        .Field("modelIdelWin", &H::modelIdelWin)
        .Field("modelIdelLose", &H::modelIdelLose)
        .Field("aniHero", &H::aniHero)
        .Field("aniRunNormal", &H::aniRunNormal)
        .Field("aniRunMagnet", &H::aniRunMagnet)
        .Field("aniRunSkis", &H::aniRunSkis)
        .Field("aniRunSkisMagnet", &H::aniRunSkisMagnet)
        .Field("aniRunRocket", &H::aniRunRocket)
        .Field("aniRunRocketMagnet", &H::aniRunRocketMagnet)
        .Field("aniRunJumper", &H::aniRunJumper)
        .Field("aniRunCable", &H::aniRunCable)
        .Field("aniRunCableMagnet", &H::aniRunCableMagnet)
        .Field("aniRunBonus", &H::aniRunBonus)
        .Field("aniJumpNormal", &H::aniJumpNormal)
        .Field("aniJumpMagnet", &H::aniJumpMagnet)
        .Field("aniJumpSkis", &H::aniJumpSkis)
        .Field("aniJumpSkisMagnet", &H::aniJumpSkisMagnet)
        .Field("aniJumpPower", &H::aniJumpPower)
        .Field("aniJumpMagnetPower", &H::aniJumpMagnetPower)
        .Field("aniJumpSkisPower", &H::aniJumpSkisPower)
        .Field("aniJumpSkisMagnetPower", &H::aniJumpSkisMagnetPower)
        .Field("aniDownNormal", &H::aniDownNormal)
        .Field("aniDownMagnet", &H::aniDownMagnet)
        .Field("aniDownSkis", &H::aniDownSkis)
        .Field("aniDownSkisMagnet", &H::aniDownSkisMagnet)
        .Field("aniLeftNormal", &H::aniLeftNormal)
        .Field("aniRightNormal", &H::aniRightNormal)
        .Field("aniLeftMagnet", &H::aniLeftMagnet)
        .Field("aniRightMagnet", &H::aniRightMagnet)
        .Field("aniLeftSkis", &H::aniLeftSkis)
        .Field("aniRightSkis", &H::aniRightSkis)
        .Field("aniLeftSkisMagnet", &H::aniLeftSkisMagnet)
        .Field("aniRightSkisMagnet", &H::aniRightSkisMagnet)
        .Field("aniLeftRocket", &H::aniLeftRocket)
        .Field("aniRightRocket", &H::aniRightRocket)
        .Field("aniLeftRocketMagnet", &H::aniLeftRocketMagnet)
        .Field("aniRightRocketMagnet", &H::aniRightRocketMagnet)
        .Field("aniLeftCable", &H::aniLeftCable)
        .Field("aniRightCable", &H::aniRightCable)
        .Field("aniLeftCableMagnet", &H::aniLeftCableMagnet)
        .Field("aniRightCableMagnet", &H::aniRightCableMagnet)
        .Field("aniLeftSkisWall", &H::aniLeftSkisWall)
        .Field("aniRightSkisWall", &H::aniRightSkisWall)
        .Field("aniLeftSkisWallMagnet", &H::aniLeftSkisWallMagnet)
        .Field("aniRightSkisWallMagnet", &H::aniRightSkisWallMagnet)
        .Field("aniFallNormal", &H::aniFallNormal)
        .Field("aniFallMagnet", &H::aniFallMagnet)
        .Field("aniFallSkis", &H::aniFallSkis)
        .Field("aniFallSkisMagnet", &H::aniFallSkisMagnet)
        .Field("aniFallRocket", &H::aniFallRocket)
        .Field("aniFallJumper", &H::aniFallJumper)
        .Field("aniFallCable", &H::aniFallCable)
        .Field("aniDieFront", &H::aniDieFront)
        .Field("aniDieBack", &H::aniDieBack)
        .Field("aniDieBackScene", &H::aniDieBackScene)
        .Field("aniDieCatch", &H::aniDieCatch)
        .Field("aniMoveUp", &H::aniMoveUp)
        .Field("aniMoveDown", &H::aniMoveDown)
        .Field("aniDriver", &H::aniDriver)
        .Field("aniIdleMenu", &H::aniIdleMenu)
        .Field("aniActionMenu", &H::aniActionMenu)
        .Field("aniOhNoMenu", &H::aniOhNoMenu)
        .Field("aniSideLeft", &H::aniSideLeft)
        .Field("aniSideRight", &H::aniSideRight)
        .Field("aniCallSkis", &H::aniCallSkis)
        .Field("statusHero", &H::statusHero)
        .Field("onlyShowMenu", &H::onlyShowMenu)
        .Field("addMoreMove", &H::addMoreMove)
        .Field("numberLaneOld", &H::numberLaneOld)
        .Field("numberLaneNew", &H::numberLaneNew)
        .Field("mesStartMove", &H::mesStartMove)
        .Field("doneMoveLeftRight", &H::doneMoveLeftRight)
        .Field("stopMoveLeftRight", &H::stopMoveLeftRight)
        .Field("speedMove", &H::speedMove)
        .Field("sightCheckMove", &H::sightCheckMove)
        .Field("oldPointBefore", &H::oldPointBefore)
        .Field("mesStartJump", &H::mesStartJump)
        .Field("doneJumpHero", &H::doneJumpHero)
        .Field("speedJump", &H::speedJump)
        .Field("maxHeightJump", &H::maxHeightJump)
        .Field("timeBeginJump", &H::timeBeginJump)
        .Field("timeLerpJump", &H::timeLerpJump)
        .Field("timeFallNormal", &H::timeFallNormal)
        .Field("timeFallPower", &H::timeFallPower)
        .Field("timeFallJumper", &H::timeFallJumper)
        .Field("checkFalling", &H::checkFalling)
        .Field("isDown", &H::isDown)
        .Field("handleJumpSkisWall", &H::handleJumpSkisWall)
        .Field("overBonusRoad", &H::overBonusRoad)
        .Field("hideMeshBonus", &H::hideMeshBonus)
        .Field("mesAniRunNow", &H::mesAniRunNow)
        .Field("typeAniRun", &H::typeAniRun)
        .Field("mesStartBack", &H::mesStartBack)
        .Field("doneBackHero", &H::doneBackHero)
        .Field("speedBack", &H::speedBack)
        .Field("sightCheckBack", &H::sightCheckBack)
        .Field("typeCollider", &H::typeCollider)
        .Field("itemCamera", &H::itemCamera)
        .Field("valueChallenge", &H::valueChallenge)
        .Field("indexChallenge", &H::indexChallenge)
        .Field("skisNow", &H::skisNow)
        .Field("myHotAirBalloon", &H::myHotAirBalloon)
        .Field("speedFlying", &H::speedFlying)
        .Field("timeFlying", &H::timeFlying)
        .Field("runTimeFlying", &H::runTimeFlying)
        .Field("isFlying", &H::isFlying)
        .Field("mesFlyBalloon", &H::mesFlyBalloon);
    // ReStart hands "UpdateFarEnemy" and "CheckCeintBlock" to the timers as text, and both names
    // appear here; a rename has to be made in both places. "RemoveProgress" is the one name here
    // that differs from its method, RemoveProgressCode.
    d.Operation("ReStart", &H::ReStart)
        .Operation("SetupShowMenu", &H::SetupShowMenu)
        .Operation("MoveLeft", &H::MoveLeft)
        .Operation("MoveRight", &H::MoveRight)
        .Operation("MoveUp", &H::MoveUp)
        .Operation("MoveDown", &H::MoveDown)
        .Operation("UpdateFarEnemy", &H::UpdateFarEnemy)
        .Operation("CheckCeintBlock", &H::CheckCeintBlock)
        .Operation("RemoveGuide", &H::RemoveGuide)
        .Operation("ShowBoxSaveMe", &H::ShowBoxSaveMe)
        .Operation("SetStopGame", &H::SetStopGame)
        .Operation("SetBackObjectFollow", &H::SetBackObjectFollow)
        .Operation("UseSkis", &H::UseSkis)
        .Operation("ResetItemUse", &H::ResetItemUse)
        .Operation("RemoveSkisItem", &H::RemoveSkisItem)
        .Operation("RemovePowerItem", &H::RemovePowerItem)
        .Operation("RemoveMagnetItem", &H::RemoveMagnetItem)
        .Operation("RemoveXPointItem", &H::RemoveXPointItem)
        .Operation("RemoveProgress", &H::RemoveProgressCode)
        .Operation("UpdateXPoint", &H::UpdateXPoint)
        .Operation("AudoHideChallenge", &H::AudoHideChallenge)
        .Operation("DestroyBalloon", &H::DestroyBalloon)
        .Operation("CheckEffectBonusDone", &H::CheckEffectBonusDone)
        .Operation("RemoveJumperItem", &H::RemoveJumperItem)
        .Operation("RemoveRocketItem", &H::RemoveRocketItem)
        .Operation("RemoveCableItem", &H::RemoveCableItem);
}

TB_COMPONENT(HeroController)

}  // namespace tb
