/*
 * Steps falling panels by hand: FixedUpdate finds the support height with Floor, applies gravity,
 * moves the body and clamps it. Floor measures sibling bodies through Extent, which works heights
 * out from anchors and scales. Positions are written straight to the transform, so a body stepped
 * later in the same step sees the heights already updated.
 */
#include "platform/ui/UIBody2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace tb {
namespace {

float Width(const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    return rect ? rect->sizeDelta.x * object.transform().localScale().x : 0;
}

// Worked from the anchors, so it holds before the layout pass has run and without one.
float HeightOf(const RectTransform& rect) {
    // Stretched anchors add a share of the parent's height: anchors 0 and 1 in a parent 400 high
    // with sizeDelta.y -20 give 380. Equal anchors end the recursion.
    const float span = rect.anchorMax.y - rect.anchorMin.y;
    float height = rect.sizeDelta.y;
    if (span != 0) {
        const GameObject* parent = rect.gameObject()->parent();
        const auto* above = parent ? parent->GetComponent<RectTransform>() : nullptr;
        if (above) height += span * HeightOf(*above);
    }
    return height;
}

}  // namespace

void UIBody2D::AddForce(Vec2 force) {
    // A mass of zero or less counts as 1, so the division holds.
    const float m = mass > 0 ? mass : 1;
    velocity.x += force.x / m * Time::fixedDeltaTime();
    velocity.y += force.y / m * Time::fixedDeltaTime();
    resting_ = false;
}

float UIBody2D::Extent() const {
    const RectTransform* rect = shape ? shape.Get() : GetComponent<RectTransform>();
    if (!rect) return 0;
    const GameObject* owner = rect->gameObject();
    float scale = owner->transform().localScale().y;
    // The shape may be a child whose scale an animation drives: the scales down to this body count.
    for (const GameObject* o = owner->parent(); o && o != gameObject(); o = o->parent())
        scale *= o->transform().localScale().y;
    if (owner != gameObject()) scale *= gameObject()->transform().localScale().y;
    // A negative scale gives no height, and Floor passes over a body with none.
    return std::max(0.0f, HeightOf(*rect) * scale);
}

float UIBody2D::Floor() const {
    const GameObject* self = gameObject();
    const GameObject* parent = self->parent();
    float floor = 0;
    if (!parent) return floor;
    const Vec3 me = self->transform().localPosition();
    bool before = true;  // siblings earlier in the list settle first and sit below at equal heights
    for (const GameObject* other : parent->children()) {
        if (other == self) {
            before = false;
            continue;
        }
        if (!other->activeInHierarchy()) continue;
        const auto* body = other->GetComponent<UIBody2D>();
        if (!body || !body->enabled()) continue;
        const Vec3 at = other->transform().localPosition();
        // Without the tie rule two bodies at the same height would each stand on the other and
        // climb step by step.
        if (at.y > me.y || (at.y == me.y && !before)) continue;
        // Widths 100 and 60 overlap only when the positions are less than 80 apart; touching edges
        // give no support.
        if (std::fabs(at.x - me.x) * 2 >= Width(*self) + Width(*other)) continue;
        const float extent = body->Extent();
        if (extent <= 0) continue;
        floor = std::max(floor, at.y + extent + spacing);
    }
    return floor;
}

void UIBody2D::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    Vec3 p = gameObject()->transform().localPosition();
    const float floor = Floor();
    velocity.y -= gravity * dt;
    float y = p.y + velocity.y * dt;
    // A floor that has risen lifts the body at once, and landing also stops sideways motion.
    if (y <= floor) {
        y = floor;
        velocity = {0, 0};
        resting_ = true;
    } else {
        resting_ = false;
    }
    p.x += velocity.x * dt;
    p.y = y;
    gameObject()->transform().SetLocalPosition(p);
}

void UIBody2D::Describe(TypeDescriber<UIBody2D>& d) {
    using V = UIBody2D;
    d.Field("gravity", &V::gravity)
        .Field("mass", &V::mass)
        .Field("spacing", &V::spacing)
        .Field("shape", &V::shape)
        .Field("velocity", &V::velocity);
}

TB_COMPONENT(UIBody2D)

}  // namespace tb
