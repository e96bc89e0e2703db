#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) along
// the enabled axes. On release the content keeps its velocity, slowed by decelerationRate (the part
// of the speed left after one second) when inertia is on; with movementType elastic it may be
// pulled past its bounds, resisting more the further it goes, and springs back in about
// `elasticity` seconds; clamped never leaves the bounds. Runs on real time, so it scrolls while
// the game is paused. Presses on the rows inside still reach their buttons unless a drag starts.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace tb {

enum class ScrollMovement { unrestricted, elastic, clamped };

class ScrollRect : public Component, public PointerHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity;  // canvas units per second

    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }
    // How far the content lies outside its bounds, in the content's anchored-position units.
    Vec2 Overshoot() const;

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

    static void Describe(TypeDescriber<ScrollRect>& d);

private:
    Vec2 Overshoot(Vec2 extraOffset) const;
    const RectTransform* View() const;
    Vec2 UnitsPerPixel() const;

    bool dragging_ = false;
    Vec2 dragStartContent_;
    Vec2 dragStartPointer_;
    Vec2 previousContent_;
};

}  // namespace tb

TB_ENUM_NAMES(tb::ScrollMovement, "unrestricted", "elastic", "clamped")
