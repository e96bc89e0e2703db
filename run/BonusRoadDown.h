#pragma once
// A piece of bonus road that gives way under the hero: on the hero's first contact it dips, comes
// back up, waits a moment and then falls away. While it falls the hero's ground check treats it as
// no ground (GetStatusTrap), so a hero still standing on it falls too.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class BonusRoadDown : public Component {
public:
    Handle<GameObject> parentTran;  // what moves
    Vec2 timeFall{0.1f, 0.5f};      // range of the pause before the fall
    float timeDownStart = 0.2f;
    float timeDownEnd = 0.4f;
    float timeDownTrap = 2;
    float speedDownStart = 16;
    float speedDownEnd = 8;
    float speedDownTrap = 70;
    int percentPlay = 100;

    bool statusRun = false;
    float runStart = 0;
    float runEnd = 0;
    float runTrap = 0;
    bool startRunStart = false;
    bool startRunEnd = false;
    bool startRunTrap = false;

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Update() override;
    void StartTrap();
    bool GetStatusTrap() const { return startRunTrap; }

    static void Describe(TypeDescriber<BonusRoadDown>& d);

private:
    void MoveY(float dy);  // on parentTran, or on this object when none is set
};

}  // namespace tb
