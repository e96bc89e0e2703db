/*
 * Moves the camera after a followed object with damped springs for position and angles.
 * CheckDoneAnimation polls until the camera's own animator reaches the follow state, then takes
 * the hero as target, switches the animator off and lets Update steer. Update aims at the target's
 * position plus deltaPoint and its angles plus deltaAngle. CallStart goes back to polling for a
 * new run, while SetPointAngle holds a given pose for a time before the follow resumes.
 */
#include "run/CameraController.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"
#include "state/Modules.h"

namespace tb {
namespace {

constexpr float kPollSeconds = 0.1f;

// The same angle as `target`, taken the short way round from `current`. Angles read back from a
// rotation lie in [0, 360), so a hero leaning a degree to the left reads 359; easing the camera
// towards that as a plain number would spin it all the way round.
float NearestTurn(float current, float target) {
    // The remainder keeps the sign of the difference, so both corrections are needed. From 2 to
    // 359 it is 357, corrected to -3, giving -1; from 359 to 2 it is -357, corrected to 3, giving
    // 362.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return current + delta;
}

Vec3 NearestTurn(Vec3 current, Vec3 target) {
    return {NearestTurn(current.x, target.x), NearestTurn(current.y, target.y),
            NearestTurn(current.z, target.z)};
}

Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// One set shared by all cameras and created on first use; a hook may be empty, so test it before
// calling.
CameraHooks& CameraController::hooks() {
    static CameraHooks installed;
    return installed;
}

void CameraController::Awake() {
    // Keeps the configured time, since SetPointAngle overwrites timeFollow.
    originTimeFollow = timeFollow;
    allowFollow = true;
    // The dump callback holds a handle instead of a bare pointer, so once the camera is gone it
    // yields the empty dump.
    Handle<CameraController> self(this);
    engine().AddDumpSection("camera", [self] { return self ? self->DumpCamera() : EmptyCameraDump(); });
}

void CameraController::OnEnable() {
    // Cancelling first keeps a single chain of polls running.
    CancelInvoke();
    Invoke("CheckDoneAnimation", kPollSeconds);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
    // This also drops a pending StartAllowFollow, so allowFollow has to be set directly below.
    CancelInvoke();
    deltaPoint = Vec3{};
    deltaAngle = Vec3{};
    allowFollow = true;
    // A new run waits for the menu-to-run move again; the springs start from rest rather than
    // carrying the last run's motion into the first frame of the next.
    mesStartFollow = false;
    velocityPoint = Vec3{};
    velocityRotate = Vec3{};
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", kPollSeconds);
}

void CameraController::ResetTimeFollow() { timeFollow = originTimeFollow; }

void CameraController::ResetDeltaPoint() { deltaPoint = originDeltaPoint; }

void CameraController::UpdateDeltaPoint(Vec3 addMore) { deltaPoint += addMore; }

void CameraController::SetObjectFollow(GameObject* newObject) { objectFollow = newObject; }

void CameraController::ResetPointAngle() {
    transform().SetLocalPosition(originPoint);
    transform().SetLocalEulerAngles(originAngle);
}

// Places the camera in world space and stops the follow for timeStay. Afterwards it eases away
// from this pose with newTimeFollow, which stays in force until ResetTimeFollow or CallStart.
void CameraController::SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::StartAllowFollow() { allowFollow = true; }

Animator* CameraController::OwnAnimator() const { return GetComponent<Animator>(); }

void CameraController::CheckDoneAnimation() {
    Animator* animator = OwnAnimator();
    if (!animator || !animator->IsInState(kFollowState)) {
        Invoke("CheckDoneAnimation", kPollSeconds);
        return;
    }
    objectFollow = Modules::mainCharacter;
    animator->SetEnabled(false);
    // The resting pose doubles as the follow offset; originDeltaPoint keeps it so that
    // ResetDeltaPoint can undo what UpdateDeltaPoint added.
    originDeltaPoint = originPoint;
    deltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

bool CameraController::SinksUnderRoof(const GameObject& followed) const {
    if (Modules::useJumper || Modules::useRocket || Modules::useCable) return false;
    if (Modules::statusGame == StatusGame::flyScene) return false;
    if (&followed != Modules::mainCharacter.Get()) return false;
    if (hooks().hideMeshBonus && hooks().hideMeshBonus(followed)) return false;
    // The hoverboard is barred exactly while the hero is under a roof or in a tunnel.
    return !Modules::allowUseHoverbike;
}

// Lowers the offset by a share of the target's height above its floor level, so the camera rises
// less than the target does. With heightBasic 10, heightUnder 0, heightMaxAllow 8, numConver 2 and
// an offset of 12, a target at 4 gets 10, and one at 9 is past the limit and keeps 12. numConver
// must not be zero.
float CameraController::CorrectedOffsetY(float y) const {
    const float base = y < heightBasic ? heightUnder : heightBasic;
    if (y < base + heightMaxAllow) return deltaPoint.y - (y - base) / numConver;
    return deltaPoint.y;
}

void CameraController::Update() {
    if (!mesStartFollow || !allowFollow) return;
    const GameObject* followed = objectFollow.Get();
    if (!followed) return;

    const Transform& target = followed->transform();
    const Vec3 targetPosition = target.position();
    // Works on a copy, so the roof correction lasts for this frame only and deltaPoint stays as
    // set.
    Vec3 offset = deltaPoint;
    if (SinksUnderRoof(*followed)) offset.y = CorrectedOffsetY(targetPosition.y);

    const float dt = engine().time.deltaTime;
    Transform& own = transform();
    own.SetPosition(SmoothDamp(own.position(), targetPosition + offset, velocityPoint, timeFollow, dt));
    const Vec3 angles = own.eulerAngles();
    // The goal is worked out afresh from the angles just read, because they may have wrapped since
    // the last frame.
    const Vec3 goal = NearestTurn(angles, target.eulerAngles() + deltaAngle);
    own.SetEulerAngles(SmoothDamp(angles, goal, velocityRotate, timeFollow, dt));
}

Json CameraController::DumpCamera() const {
    return {{"position", Vec(transform().position())},
            {"angles", Vec(transform().eulerAngles())},
            {"timeFollow", timeFollow},
            {"mesStartFollow", mesStartFollow},
            {"allowFollow", allowFollow}};
}

// Has the same keys as DumpCamera, so the section keeps its shape without a camera.
Json CameraController::EmptyCameraDump() {
    return {{"position", nullptr},
            {"angles", nullptr},
            {"timeFollow", nullptr},
            {"mesStartFollow", nullptr},
            {"allowFollow", nullptr}};
}

void CameraController::Describe(TypeDescriber<CameraController>& d) {
    using C = CameraController;
    d.Field("timeFollow", &C::timeFollow)
        .Field("originTimeFollow", &C::originTimeFollow)
        .Field("originDeltaPoint", &C::originDeltaPoint)
        .Field("originPoint", &C::originPoint)
        .Field("originAngle", &C::originAngle)
        .Field("deltaPoint", &C::deltaPoint)
        .Field("deltaAngle", &C::deltaAngle)
        .Field("mesStartFollow", &C::mesStartFollow)
        .Field("velocityPoint", &C::velocityPoint)
        .Field("velocityRotate", &C::velocityRotate)
        .Field("objectFollow", &C::objectFollow)
        .Field("heightBasic", &C::heightBasic)
        .Field("heightUnder", &C::heightUnder)
        .Field("numConver", &C::numConver)
        .Field("heightMaxAllow", &C::heightMaxAllow)
        .Field("allowFollow", &C::allowFollow);
    d.Operation("CallStart", &C::CallStart)
        .Operation("ResetTimeFollow", &C::ResetTimeFollow)
        .Operation("ResetDeltaPoint", &C::ResetDeltaPoint)
        .Operation("SetObjectFollow", &C::SetObjectFollow)
        .Operation("ResetPointAngle", &C::ResetPointAngle)
        .Operation("CheckDoneAnimation", &C::CheckDoneAnimation)
        .Operation("StartAllowFollow", &C::StartAllowFollow);
}

TB_COMPONENT(CameraController)

}  // namespace tb
