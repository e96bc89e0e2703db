#pragma once
// The run camera. In the menu the camera's animator frames the idling hero; the tap to play runs
// its menu-to-run move, and once that move rests in the state "CameraMenuRun" this component takes
// over and follows the hero from behind and above, easing position and angles with a critically
// damped spring. Under a roof or in a tunnel the camera sinks as the hero climbs so that it stays
// below the ceiling. The hero's code tunes it during a run: the easing time, the followed object,
// the offset and fixed shots.
//
// The camera is a child of its rig: originPoint and originAngle are local to the rig, while the
// follow and the fixed shots work in world space, like the hero they frame.

#include <functional>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class Animator;

struct CameraHooks {
    // Whether the hero's model is hidden for the bonus road; the flights fill it in. Unset, the
    // hero is taken as shown.
    std::function<bool(const GameObject& hero)> hideMeshBonus;
};

class CameraController final : public Component {
public:
    static constexpr const char* kFollowState = "CameraMenuRun";

    // ---- Written by the run
    float timeFollow = 0.25f;  // easing time of position and angles, seconds
    Vec3 originPoint;          // the run pose, local to the rig; also the follow offset
    Vec3 originAngle;          // its angles in degrees; also the angle offset from the hero's

    // ---- Tuning
    float originTimeFollow = 0.25f;
    float heightBasic = -1;      // ground level of the street
    float heightUnder = -20.7f;  // ground level below the street
    float numConver = 2.5f;      // the camera sinks one unit for every numConver the hero climbs
    float heightMaxAllow = 15;   // no sinking from this height above the ground level

    // ---- State
    Vec3 originDeltaPoint;
    Vec3 deltaPoint;
    Vec3 deltaAngle;
    bool mesStartFollow = false;
    Vec3 velocityPoint;
    Vec3 velocityRotate;
    Handle<GameObject> objectFollow;
    bool allowFollow = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CallStart();
    void ResetTimeFollow();
    void ResetDeltaPoint();
    void UpdateDeltaPoint(Vec3 addMore);
    void SetObjectFollow(GameObject* newObject);
    void ResetPointAngle();
    // A fixed shot in world space: held for timeStay seconds, then eased back to the followed
    // object with newTimeFollow.
    void SetPointAngle(Vec3 newPoint, Vec3 newAngle, float timeStay, float newTimeFollow);
    void CheckDoneAnimation();
    void StartAllowFollow();

    // The follow offset after the sinking under a roof, for the followed object at height y.
    float CorrectedOffsetY(float y) const;
    Json DumpCamera() const;
    static Json EmptyCameraDump();

    static CameraHooks& hooks();
    static void Describe(TypeDescriber<CameraController>& d);

private:
    bool SinksUnderRoof(const GameObject& followed) const;
    Animator* OwnAnimator() const;
};

}  // namespace tb
