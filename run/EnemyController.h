#pragma once
// The chaser behind the hero. It replays the hero's path and status a few physics steps late, so it
// jumps and falls where the hero did, and stands near (in sight, just behind) or far (out of sight)
// as the global stage Modules::distanceEnemy says: 2 far, 1 near, 0 caught. The hero's code moves
// the stage; this component only shows it, with a siren for each change, and plays a stunned or
// grabbing clip once when the run ends.
//
// The main page makes the chaser from its template, keeps it as createEnemyLeft and calls
// ReStart(false) when play begins; CallAniMenu serves the page's menu and start animations. The
// object's direct children are the visible parts.

#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClipRef.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "run/StatusHero.h"

namespace tb {

class HeroController;

class EnemyController final : public Component {
public:
    // ---- Clips (the template gives them)
    Handle<Animation> aniEnemy;
    AnimationClipRef aniRun, aniJump, aniFall;
    AnimationClipRef aniStan;    // the hero has crashed
    AnimationClipRef aniAttack;  // the hero is caught
    AnimationClipRef aniIdleStart;
    float numEditSpeed = 0.75f;  // base speed factor of every clip

    // ---- Places (the template gives them)
    float pointZNear = -6;
    float pointZFar = -30;
    float pointX = -2;          // beside the hero when it runs in the centre lane
    int speedMoveNearFar = 15;  // units per second of a stage change at speedGame 1
    int timeDelayFollow = 10;   // physics steps of the replay
    bool playAudio = true;

    // ---- State
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    Vec3 detalPoint;  // hero minus chaser at the restart
    std::vector<Vec3> stepHero;
    std::vector<StatusHero> aniHero;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    Handle<HeroController> myHero;
    Vec3 pointNewEnemy;
    float speedMove = 1;
    float pointFinalMove = 1;
    int sightCheckMove = 1;

    void ReStart(bool firstStart);
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    // Plays a clip of the menu or the start animation at that speed; its length at that speed, or
    // 0 when nothing plays.
    float CallAniMenu(const AnimationClipRef& aniClip, float speedAni);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // The name of the clip playing, or "".
    std::string ClipPlaying() const;
    // Stage, position and clip, for the state dump.
    Json Dump() const;

    static void Describe(TypeDescriber<EnemyController>& d);

private:
    void CallAniNew(const AnimationClipRef& clip, StatusHero typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    void PlayAnimation();
    void ReturnRunBasic();
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();
    void PlayEndClip();
    HeroController* Hero();
    bool Suspended() const;
};

}  // namespace tb
