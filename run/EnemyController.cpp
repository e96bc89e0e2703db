/*
 * Replays the hero's recorded path and status on the chaser and moves it between its near and far
 * place. FixedUpdate queues the hero's position and status and takes the oldest entry as
 * pointNewEnemy and mesRunAniNow; Update eases x and y towards that point and starts the matching
 * clip. The z coordinate belongs to the stage change alone, which Update starts when
 * Modules::distanceEnemy differs from oldDistanceEnemy. ReStart empties the queues and measures
 * the offset from the hero that the replay keeps.
 */
#include "run/EnemyController.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

// A marker that CallAniNew compares exactly, not a speed limit; a real cap must not have this
// value.
constexpr float kNoCap = -1;
constexpr float kFollowRate = 20;  // of the distance to the follow target, per second

Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

void EnemyController::Awake() {
    if (!aniEnemy) aniEnemy = GetComponent<Animation>();
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, kNoCap);
    // The section keeps a handle instead of the bare pointer, so a dump taken after this chaser is
    // gone gives null.
    Handle<EnemyController> self(this);
    // The page makes a new chaser for every menu; the dump follows the newest.
    engine().AddDumpSection("chaser", [self] { return self ? self->Dump() : Json(nullptr); });
}

// Looks the hero up again for as long as the handle is empty, so a hero that appears later is
// still found. The result is null until then, and callers check for it.
HeroController* EnemyController::Hero() {
    if (!myHero) {
        if (GameObject* hero = Modules::mainCharacter.Get())
            myHero = Handle<HeroController>(hero->GetComponent<HeroController>());
    }
    return myHero.Get();
}

// The states over and stop are not listed, so the chaser goes on moving after a crash and can play
// its end clip.
bool EnemyController::Suspended() const {
    const StatusGame s = Modules::statusGame;
    return Time::timeScale() == 0 || s == StatusGame::menu || s == StatusGame::start ||
           s == StatusGame::pause;
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    // The hero is read from the first physics step on, so it is known before the chaser is placed.
    myHero = nullptr;
    HeroController* hero = Hero();
    // A new run starts at the stage it is in: only a later change sounds a siren.
    oldDistanceEnemy = Modules::distanceEnemy;
    // The chaser must stand at its new place before the offset is taken. With the hero at x 0 and
    // pointX -2, detalPoint.x becomes 2 and the replay later aims at the hero's x minus 2.
    SetNearFarPoint(true);
    if (hero) detalPoint = hero->transform().position() - transform().position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vec3 at = transform().position();
    const HeroController* hero = Hero();
    const float y = hero ? hero->transform().position().y : at.y;
    // Stage 0, caught, counts as near as well.
    const bool near = Modules::distanceEnemy < 2;
    const Vec3 place{newPointX ? pointX : at.x, y, near ? pointZNear : pointZFar};
    transform().SetPosition(place);
    // The follow target jumps along with the object; otherwise the next Update would ease x and y
    // back towards the old target.
    pointNewEnemy = place;
    // Placed at its stage, the chaser has nowhere left to go: a change still running would carry
    // it off to the other stage (and hide it there) after a catch.
    mesMoveNearFar = false;
    if (near)
        ShowMesh();
    else
        HideMesh();
}

// On the bonus road this does nothing, so a change to the near stage moves the chaser there
// without switching its parts on. HideMesh has no such condition.
void EnemyController::ShowMesh() {
    if (Modules::useBonus) return;
    for (GameObject* part : gameObject()->children()) part->SetActive(true);
}

void EnemyController::HideMesh() {
    for (GameObject* part : gameObject()->children()) part->SetActive(false);
}

float EnemyController::CallAniMenu(const AnimationClipRef& aniClip, float speedAni) {
    Animation* animation = aniEnemy.Get();
    if (!animation || !aniClip) return 0;
    AnimationState* state = animation->State(aniClip);
    // A speed of 0 would never end; the page waits on the length it is given.
    if (!state || speedAni <= 0) return 0;
    state->speed = speedAni;
    animation->Play(state->name);
    // A clip of 2 seconds at speed 0.5 takes 4 seconds.
    return state->length() / speedAni;
}

void EnemyController::CallAniNew(const AnimationClipRef& clip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
    Animation* animation = aniEnemy.Get();
    if (!animation || !clip) return;
    AnimationState* state = animation->State(clip);
    if (!state) return;
    // The status is noted only once the clip is known to exist; a missing clip leaves both the
    // status and the playing clip as they were.
    mesRunAniNow = typeAni;
    // With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the clip runs at 1.25; a cap of 1.2
    // would bring it down to 1.2.
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != kNoCap && speed > maxSpeed) speed = maxSpeed;
    // From the clip's start even when it is the one already playing.
    animation->Stop(state->name);
    state->speed = speed;
    state->wrapMode = loopAni ? WrapMode::loop : WrapMode::once;
    animation->Play(state->name);
}

void EnemyController::FixedUpdate() {
    if (Suspended()) return;
    HeroController* hero = Hero();
    if (!hero) return;
    // The two queues grow and shrink together, so equal indices belong to the same step. With
    // timeDelayFollow at 10 the first nine steps only fill them; from the tenth on each step adds
    // one entry and takes the front one, recorded nine steps earlier.
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    if (static_cast<int>(stepHero.size()) < timeDelayFollow || stepHero.empty()) return;
    const Vec3 p = stepHero.front();
    float x = p.x - detalPoint.x;
    // After a crash the chaser lines up with the lane the hero was in.
    if (Modules::statusGame == StatusGame::over) x = hero->GetOldPoint().x;
    pointNewEnemy = {x, p.y - detalPoint.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

// Plays the end clip that fits the way the hero fell. Update calls this every frame until overGame
// is set, so while the hero has none of the three crash statuses the default branch simply leaves
// the decision to the next frame.
void EnemyController::PlayEndClip() {
    const HeroController* hero = Hero();
    if (!hero) return;
    switch (hero->statusHero) {
        case StatusHero::fallC:
            CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, kNoCap);
            break;
        case StatusHero::fallB:
        case StatusHero::fallA:
            CallAniNew(aniStan, hero->statusHero, false, 1, 0, kNoCap);
            break;
        default:
            return;  // the hero is still falling into its crash
    }
    overGame = true;
}

void EnemyController::Update() {
    if (Suspended()) return;
    const StatusGame status = Modules::statusGame;
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) PlayEndClip();
    // Stage 0 starts no move: the chaser stays where it is, and oldDistanceEnemy keeps the last
    // stage that did.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();
    // Read after the stage move, so that the easing writes back the z just reached instead of
    // undoing it.
    const Vec3 at = transform().position();
    // At 60 frames a second this is a third of the remaining gap per frame. From frames of 0.05 s
    // on it is held at 1, so the chaser lands on the target and does not overshoot.
    const float t = std::min(1.0f, kFollowRate * Time::deltaTime());
    transform().SetPosition(Vec3::Lerp(at, {pointNewEnemy.x, pointNewEnemy.y, at.z}, t));
    // Outside play the change is not marked as handled, so it stays pending until play goes on.
    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld = mesRunAniNow;
    }
    ReturnRunBasic();
}

void EnemyController::PlayAnimation() {
    switch (mesRunAniNow) {
        case StatusHero::fall:
            CallAniNew(aniFall, StatusHero::fall, false, 1, 0, kNoCap);
            break;
        case StatusHero::jump:
            CallAniNew(aniJump, StatusHero::jump, false, 1, 0, kNoCap);
            break;
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        default:
            break;  // the clip that plays goes on
    }
}

// Starts the clip of the current status once the playing one has ended. A fall is left out, so its
// clip is not started over while the hero keeps falling, and after a crash the end clip plays only
// once.
void EnemyController::ReturnRunBasic() {
    if (Modules::statusGame == StatusGame::over || mesRunAniNow == StatusHero::fall) return;
    const Animation* animation = aniEnemy.Get();
    if (animation && !animation->isPlaying()) PlayAnimation();
}

void EnemyController::MoveNearFarFollow() {
    // The speed is fixed when the change starts. With speedMoveNearFar 15 and speedGame 2 it is 30
    // units per second, so the 24 units between -6 and -30 take 0.8 seconds.
    speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
    if (oldDistanceEnemy >= 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    } else {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // Coming near, the parts are shown before the move; going far, they are hidden only on
        // arrival, in RunMoveNearFarFollow.
        ShowMesh();
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar) return;
    Vec3 at = transform().position();
    at.z = MoveTowards(at.z, pointFinalMove, speedMove * Time::deltaTime());
    transform().SetPosition(at);
    // The product is positive while the target still lies ahead in the direction of travel. Going
    // far, z -20 gives (-30 + 20) * -1 = 10 and the move goes on; at -30 it is 0 and the move
    // ends.
    if ((pointFinalMove - at.z) * static_cast<float>(sightCheckMove) > 0) return;
    mesMoveNearFar = false;
    if (oldDistanceEnemy == 2) HideMesh();
}

std::string EnemyController::ClipPlaying() const {
    const Animation* animation = aniEnemy.Get();
    if (!animation) return "";
    for (const auto& state : animation->states()) {
        if (state->enabled) return state->name;
    }
    return "";
}

Json EnemyController::Dump() const {
    bool shown = false;
    // One active part is enough to count as shown.
    for (const GameObject* part : gameObject()->children()) shown = shown || part->activeSelf();
    return Json{{"stage", Modules::distanceEnemy},
                {"position", ToJson(transform().position())},
                {"shown", shown},
                {"moving", mesMoveNearFar},
                {"clip", ClipPlaying()}};
}

void EnemyController::Describe(TypeDescriber<EnemyController>& d) {
    using E = EnemyController;
    d.Field("aniEnemy", &E::aniEnemy)
        .Field("aniRun", &E::aniRun)
        .Field("aniJump", &E::aniJump)
        .Field("aniFall", &E::aniFall)
        .Field("aniStan", &E::aniStan)
        .Field("aniAttack", &E::aniAttack)
        .Field("aniIdleStart", &E::aniIdleStart)
        .Field("numEditSpeed", &E::numEditSpeed)
        .Field("mesRunAniNow", &E::mesRunAniNow)
        .Field("mesRunAniOld", &E::mesRunAniOld)
        .Field("detalPoint", &E::detalPoint)
        .Field("timeDelayFollow", &E::timeDelayFollow)
        .Field("playAudio", &E::playAudio)
        .Field("speedMoveNearFar", &E::speedMoveNearFar)
        .Field("pointZNear", &E::pointZNear)
        .Field("pointZFar", &E::pointZFar)
        .Field("pointX", &E::pointX)
        .Field("oldDistanceEnemy", &E::oldDistanceEnemy)
        .Field("mesMoveNearFar", &E::mesMoveNearFar)
        .Field("overGame", &E::overGame)
        .Field("pointNewEnemy", &E::pointNewEnemy)
        .Field("speedMove", &E::speedMove)
        .Field("pointFinalMove", &E::pointFinalMove)
        .Field("sightCheckMove", &E::sightCheckMove);
    d.Operation("ReStart", &E::ReStart)
        .Operation("SetNearFarPoint", &E::SetNearFarPoint)
        .Operation("ShowMesh", &E::ShowMesh)
        .Operation("HideMesh", &E::HideMesh);
}

TB_COMPONENT(EnemyController)

}  // namespace tb
