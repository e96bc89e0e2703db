/*
 * Moves the content by writing its anchoredPosition, from OnDrag while the pointer drags and from
 * LateUpdate otherwise. Both ask Overshoot how far the content lies outside the view, then damp,
 * spring back or clamp by movementType. During a drag LateUpdate only measures the speed, which
 * becomes the starting velocity after OnEndDrag. Pointer positions and screen rectangles are in
 * pixels while positions and velocity are in canvas units, so UnitsPerPixel converts between them.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace tb {
namespace {

float& Part(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Part(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a pull past the bounds moves the content: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    // Keeps the division below valid for a view without size. For a view of 400, a pull of 100
    // moves the content about 48 and a pull of 400 about 142; the result stays below the view
    // size.
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

const RectTransform* ScrollRect::View() const {
    if (const RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::UnitsPerPixel() const {
    const RectTransform* c = content.Get();
    const GameObject* parent = c ? c->gameObject()->parent() : nullptr;
    const RectTransform* p = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // The parent's scale comes first because anchoredPosition is measured in the parent's units,
    // which the content's own scale does not affect. At 2 pixels per unit the result is 0.5.
    Vec2 scale = p ? p->pixelScale : (c ? c->pixelScale : Vec2{1, 1});
    return {scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0};
}

Vec2 ScrollRect::Overshoot() const { return Overshoot({}); }

Vec2 ScrollRect::Overshoot(Vec2 extraOffset) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    const Vec2 upp = UnitsPerPixel();
    // The content's rectangle where its current anchored position (plus the offset) puts it.
    Vec2 shift = c->anchoredPosition - c->laidOutAnchoredPosition + extraOffset;
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // The screen rectangles date from the last layout pass, so any movement since then is
        // added in pixels: 10 units at 0.5 units per pixel shift the edges by 20. A zero scale
        // gives no shift.
        float px = Part(upp, axis) != 0 ? Part(shift, axis) / Part(upp, axis) : 0;
        float c0 = Part(c->screenRect.min(), axis) + px, c1 = Part(c->screenRect.max(), axis) + px;
        float v0 = Part(v->screenRect.min(), axis), v1 = Part(v->screenRect.max(), axis);
        float over = 0;
        if (c1 - c0 < v1 - v0) {
            // Smaller content rests where its pivot puts it inside the view.
            over = c0 - (v0 + (v1 - v0 - (c1 - c0)) * Part(c->pivot, axis));
        } else if (c0 > v0) {
            // A gap at the low edge is positive and one at the high edge negative, so subtracting
            // the result from the position closes either.
            over = c0 - v0;
        } else if (c1 < v1) {
            over = c1 - v1;
        }
        Part(out, axis) = over * Part(upp, axis);
    }
    return out;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    velocity = {};
    dragStartPointer_ = e.pressPosition;  // the content follows the finger from where it came down
    dragStartContent_ = c->anchoredPosition;
    previousContent_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !dragging_) return;
    const Vec2 upp = UnitsPerPixel();
    const RectTransform* v = View();
    // The target is worked out from the start of the drag, not from the last frame, so clamping or
    // damping adds up no error and the content meets the finger again on the way back.
    Vec2 target = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        Part(target, axis) = Part(dragStartContent_, axis) +
                             (Part(e.position, axis) - Part(dragStartPointer_, axis)) * Part(upp, axis);
    }
    // Passing the difference makes Overshoot judge the target before it is written.
    Vec2 over = Overshoot(target - c->anchoredPosition);
    for (int axis = 0; axis < 2; ++axis) {
        float o = Part(over, axis);
        if (o == 0 || !(axis == 0 ? horizontal : vertical)) continue;
        if (movementType == ScrollMovement::clamped) {
            Part(target, axis) -= o;
        } else if (movementType == ScrollMovement::elastic && v) {
            float viewUnits = Part(v->screenRect.size(), axis) * Part(upp, axis);
            // Swaps the raw overshoot for the damped one: 100 past the edge of a 400 view becomes
            // about 48.
            Part(target, axis) += RubberDelta(o, viewUnits) - o;
        }
    }
    c->anchoredPosition = target;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = engine().time.unscaledDeltaTime;
    // A zero time step would divide by zero in the speed measurement below.
    if (dt <= 0) return;
    Vec2 pos = c->anchoredPosition;
    if (!dragging_) {
        Vec2 over = Overshoot();
        for (int axis = 0; axis < 2; ++axis) {
            float& vel = Part(velocity, axis);
            if (!(axis == 0 ? horizontal : vertical)) {
                vel = 0;
                continue;
            }
            float o = Part(over, axis);
            if (movementType == ScrollMovement::elastic && o != 0) {
                // Springs towards the nearest resting position. vel carries over from the drag, so
                // a flick runs on smoothly into the pull back.
                Part(pos, axis) = SmoothDamp(Part(pos, axis), Part(pos, axis) - o, vel, elasticity, dt);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second. Below 1 unit per second it stops.
                vel *= std::pow(std::max(decelerationRate, 0.0f), dt);
                if (std::fabs(vel) < 1) vel = 0;
                Part(pos, axis) += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == ScrollMovement::clamped) {
            // Checked after the move, so a fast flick cannot end a frame outside; the axis that
            // hit its bound loses its speed.
            Vec2 o = Overshoot(pos - c->anchoredPosition);
            pos = pos - o;
            if (o.x != 0) velocity.x = 0;
            if (o.y != 0) velocity.y = 0;
        }
        c->anchoredPosition = pos;
    } else if (inertia) {
        Vec2 measured = (pos - previousContent_) * (1 / dt);
        // Blends the speed over several frames so one jerky frame does not decide the throw.
        // Holding the finger still lets it fade towards zero before release.
        velocity = velocity + (measured - velocity) * std::min(1.0f, dt * 10);
    }
    previousContent_ = c->anchoredPosition;
}

void ScrollRect::Describe(TypeDescriber<ScrollRect>& d) {
    d.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

TB_COMPONENT(ScrollRect)

}  // namespace tb
