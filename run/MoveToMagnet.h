#pragma once
// A coin on its way to a magnet. Added by a MagnetController; the coin leaves its chunk (so the
// track no longer carries it) and loses its collider, so neither the hero nor another field can
// take it a second time. It flies a fixed distance per physics step and counts once on arrival;
// when the run is lost, or the magnet is gone, it goes back unpaid. Either way the coin ends
// reset, hidden and back under its chunk, and this component removes itself.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class MoveToMagnet final : public Component {
public:
    Handle<GameObject> myMagnet;  // what the coin flies to
    float speedMove = 0.1f;       // distance per physics step
    float radiusEnd = 0.1f;       // distance at which the coin counts as collected
    Handle<GameObject> oldParent;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriber<MoveToMagnet>& d);

private:
    void Finish();
    bool finished_ = false;
};

}  // namespace tb
