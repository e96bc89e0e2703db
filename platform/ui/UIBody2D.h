#pragma once
// A falling body of the interface: a panel that drops under gravity inside its parent and comes to
// rest on the parent's bottom (local height 0) or on the top of a sibling body below it, so that a
// column of panels closes up when one of them shrinks away. Heights are the panels' local y, in
// reference pixels; a body stands on the scaled height of `shape` (its own rectangle when unset),
// so a panel whose picture shrinks to nothing lets the ones above it fall.
//
// Bodies move in the fixed step, lower siblings first; a body resting on another keeps `spacing`
// above it. AddForce is a push over one step, as a physics body takes a force.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class UIBody2D : public Component {
public:
    float gravity = 2400;  // reference pixels per second squared, downward
    float mass = 1;
    float spacing = 0;
    Handle<RectTransform> shape;
    Vec2 velocity{0, 0};

    void AddForce(Vec2 force);
    // The height the body takes in its column (0 once its shape has shrunk away).
    float Extent() const;
    bool resting() const { return resting_; }

    void FixedUpdate() override;

    static void Describe(TypeDescriber<UIBody2D>& d);

private:
    float Floor() const;
    bool resting_ = false;
};

}  // namespace tb
