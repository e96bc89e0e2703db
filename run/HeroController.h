#pragma once
// The runner character. The hero never moves forward: it stays at z = 0 while the track scrolls
// towards it, so everything here is sideways (the three lanes) or vertical (jumps, ducks, falls).
//
// One component, four halves: movement (HeroControllerMove.cpp), contacts with the track
// (HeroControllerContacts.cpp), animation control (HeroControllerAnimation.cpp) and the run-level
// glue in HeroController.cpp. The steps that belong to systems which fill them in later (the
// back-step and crashes, power-ups, flights, the run end, the online race) go through the named
// hooks of HeroHooks; an unset hook leaves its step out.
//
// The run flow feeds swipes into MoveLeft/MoveRight/MoveUp/MoveDown and starts every run with
// ReStart. Menu pages show copies of the hero with SetupShowMenu(1 or 2): those never simulate.

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClipRef.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"
#include "run/BarrierInformation.h"
#include "run/GroundProbe.h"
#include "run/StatusHero.h"
#include "run/TypeAniRun.h"
#include "state/TypeItems.h"

namespace tb {

class Collider;
class Rigidbody;
class HeroController;
struct Collision;

// The side of the hero a contact is on.
enum class TypeCollider : int { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

struct HeroHooks {
    // The mission and challenge counting steps of a mission item and of a letter.
    std::function<void(HeroController&)> countMission;
    std::function<void(HeroController&, const std::string& letter, int index)> countChallenge;
    // The run end, and the online race's room (left when the hero leaves the world, cancelled
    // when it crashes).
    std::function<void()> resetRoom;
    std::function<void()> cancelRoom;
    std::function<void()> handleGameOver;
};

class HeroController final : public Component, public GroundProbe {
public:
    // ---- Tuning (each hero template may give its own)
    float moveLeftRight = 5;  // lane width
    float speedMoveLeftRight = 1;
    float speedMoveBack = 1;
    float jumpNormalHeight = 5;
    float speedJumpNormal = 1;
    float jumpPowerHeight = 7;
    float speedJumpPower = 1;
    float jumpRocketHeight = 20;  // heights of the vehicles are absolute y
    float speedJumpRocket = 1;
    float jumpJumperHeight = 20;
    float speedJumpJumper = 1;
    float jumpCableHeight = 20;
    float speedJumpCable = 1;
    float jumpBonusHeight = 10;
    float speedJumpBonus = 1;
    float balloonHeight = 100;
    float speedBalloonFly = 1;
    float numSpeedAct = 2;             // common factor of all movement speeds and of the downward push
    float numSpeedAni = 3;             // common factor of animation speeds
    Handle<GameObject> pointCheckRay;  // origin of the vertical rays, at the feet
    Handle<GameObject> myCollider;     // carries the collision box; shrunk for a duck
    Handle<GameObject> mySkis;         // hoverboard model attached when the board is used
    Handle<GameObject> skisHide;       // the attached board, shown again with a board run cycle

    // ---- Identity and menu (the hero shop and the result pages)
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000;  // coins
    int noteHero = 0;        // the hero's card in the localised heroInfoHero
    Sprite iconSale;
    std::vector<Handle<GameObject>> listObjectHide;
    Handle<GameObject> modelIdelStun;
    Handle<GameObject> modelIdelWin;
    Handle<GameObject> modelIdelLose;

    // ---- Animation clips (a list holds interchangeable clips, one drawn per use)
    Handle<Animation> aniHero;
    AnimationClipRef aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
        aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    std::vector<AnimationClipRef> aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower,
        aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower;
    std::vector<AnimationClipRef> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    AnimationClipRef aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftSkis, aniRightSkis,
        aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftRocket, aniRightRocket, aniLeftRocketMagnet,
        aniRightRocketMagnet;
    std::vector<AnimationClipRef> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    AnimationClipRef aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    AnimationClipRef aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
        aniFallJumper, aniFallCable;
    AnimationClipRef aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    AnimationClipRef aniMoveUp, aniMoveDown, aniDriver;
    AnimationClipRef aniIdleMenu, aniActionMenu, aniOhNoMenu, aniSideLeft, aniSideRight, aniCallSkis;

    // ---- Run state
    StatusHero statusHero = StatusHero::run;
    int onlyShowMenu = 0;  // > 0: a menu preview that never simulates
    int addMoreMove = 0;   // the buffered swipe: 0 none, 1 left, 2 right, 3 up, 4 down
    int numberLaneOld = 0;
    int numberLaneNew = 0;
    bool mesStartMove = false;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    float speedMove = 1;
    int sightCheckMove = 1;
    Vec3 oldPointBefore;  // the lane centre the hero came from
    bool mesStartJump = false;
    bool doneJumpHero = true;  // on a surface
    float speedJump = 1;
    float maxHeightJump = 100;
    float timeBeginJump = 0;  // divisor of the rise speed, grows per frame
    float timeLerpJump = 100;
    float timeFallNormal = 0.2f;
    float timeFallPower = 0.3f;
    float timeFallJumper = 2;
    float countTimeFallNormal = 0;
    float countTimeFallPower = 0;
    float countTimeFallJumper = 0;
    bool checkFalling = false;  // falling freely: the next contact from below is a landing
    bool isDown = false;
    float originScaleX = 1;
    float originScaleY = 1;
    float originPointY = 0.5f;
    int handleJumpSkisWall = 0;  // wall ride on the board: 1 wall on the left, 2 on the right
    bool overBonusRoad = false;
    bool hideMeshBonus = false;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    // Contacts and the back-step
    bool mesStartBack = false;
    bool doneBackHero = true;
    float speedBack = 1;
    int sightCheckBack = 1;
    TypeCollider typeCollider = TypeCollider::top;
    Handle<GameObject> checkEnterExitCol;         // the object the hero stands on
    std::vector<Handle<Collider>> listCollCheck;  // obstacles near the hero when a back-step began
    // Flights
    Handle<GameObject> myHotAirBalloon;  // the hero's copy of the balloon it picked up
    float speedFlying = 1;               // balloon rise, units per second
    float timeFlying = 0;                // time the balloon stays at the top
    float runTimeFlying = 0;
    bool isFlying = false;  // at the top, and the scene has been switched
    bool mesFlyBalloon = false;
    Handle<GameObject> itemCamera;  // what the camera follows instead of the hero (a gate)
    // ---- Items (HeroControllerItems.cpp): pick-ups, power-ups and the hoverboard
    std::string valueChallenge;  // the letter item touched last, and its place in the word
    int indexChallenge = -1;
    Handle<GameObject> skisNow;  // the hoverboard attached by UseSkis

    void OnTriggerEnter(Collider& other) override;
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void UseSkis();
    void ResetItemUse();
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveXPointItem();
    // Closes every timer panel of the kind with effect (a flight or the bonus road replacing it).
    void RemoveProgress(TypeItems kind);
    // Sparks on the side of the attached board during a wall ride.
    void PlaySkisSparks(bool leftSide);
    // An item cleared around the hero (revival, lost board): reset and hidden, gates and tunnel
    // markers aside.
    static void ClearItem(GameObject& object);
    void UpdateXPoint();
    void AudoHideChallenge();
    void RemoveProgressCode(int kind);  // RemoveProgress by number, for calls by name
    // ---- End of items

    static HeroHooks& hooks();

    // ---- Movement
    void SetupShowMenu(int indexValue);
    void ReStart();
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    Vec3 GetOldPoint() const { return oldPointBefore; }
    float GetGroundNear() override;

    void JumpHero();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    void RemoveSpeedSlow();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    void HandleOnTerrain();
    void AutoControlLast();

    // ---- Collisions
    void ColliderObjectSlowSpeed();
    void GetCollWhenBack();
    void BackHero(float timeMore);
    void RunBackHero();
    void SetDoneBackHero();
    void ColliderWithBarrier(TypeFalling typeDie);
    void SetBackObjectFollow();
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void RebornSkis();
    void SetStopGame();

    // ---- Flights (HeroControllerFlights.cpp); the pick-ups call the Start… operations
    void StartVehicle(TypeItems kind, float pointXItems);  // jetpack, trampoline or hoverbike
    // `balloon`: the hero's copy of the picked balloon, which replaces an earlier one.
    void StartBalloon(GameObject* balloon, float pointXItems);
    void StartBonusRoad(float pointXItems);
    void PayBonusBox();
    void RemoveJumperItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void SetLaneFollowItem(float pointItems);
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void SetAniAddRocket();
    void SetAniAddJumper();
    void SetAniAddCable();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    void FlyBalloon();
    void RunFlyBalloon();
    void SetFallBalloon();
    void LandBalloon(GameObject* ground);
    void DestroyBalloon();
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();
    // The hold at the top of the jump into the bonus road; false once it lets the hero drop.
    bool HoldOverBonusRoad();

    // ---- Animation
    float CallAniMenu(const AnimationClipRef& clip, float speedAni, bool loopAni);
    void CallAniNew(const AnimationClipRef& clip, TypeAniRun typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    void SetAniFalling();
    void SetAniAfterFall();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveSkis();
    void SetAniRemoveJumperRocketCable();
    void SetReturnRunBasic(bool autoReturn);
    void StartRunCycle();  // the run cycle of the current run kind
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;

    // ---- Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    // Scheduled by name.
    void UpdateFarEnemy();
    void CheckCeintBlock();
    void RemoveGuide();

    Rigidbody* body() const;
    // The name of the clip playing on aniHero, or "".
    std::string ClipPlaying() const;

    static void Describe(TypeDescriber<HeroController>& d);

private:
    void RespondToContact(const Collision& collision, TypeCollider side);
    void StandOn(const Collision& collision);
    void ClearLandingStretch();
    void HideBoard();
    void RunMoveHero();
    void RunJumpHero();
    void MoveHero(bool moveLeft);
    void SetDoneMoveLeftRight();
    void SetFallJumpHero();
    void ReturnRunBasic();
    void SetBodyMode(bool kinematic, bool gravity, bool interpolate);
    // Moves the hero and its body together (a dynamic body is teleported).
    void PlaceAt(Vec3 position);
    // The camera's pitch falls by 70 degrees a second, not below 0, while the hero climbs.
    void LowerCameraPitch();
    void StartAnimationSide(bool left);
    void StartAnimationJump();
    void StartAnimationDown();
    void AdvanceGuide(int stepBefore);
    void CheckWorldBounds();
    void SetColliderScale(float factor);
    class CameraController* camera() const;
    bool VehicleTimerShown() const;
    const AnimationClipRef* Pick(const std::vector<AnimationClipRef>& list) const;
    Json DumpHero() const;
};

}  // namespace tb

TB_ENUM_NAMES(tb::TypeCollider, "top", "bottom", "right", "left", "front", "slower")
