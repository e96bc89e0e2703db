#pragma once
// Fires an animator trigger again and again after random pauses (an idle wiggle on a menu icon).
// It keeps its rhythm while hidden, but triggers only while it, its parent and the main page are
// shown.

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class CallAniRandom : public Component {
public:
    Handle<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vec2 timeRandom{1, 5};  // shortest and longest pause in seconds

    void Start() override { ScheduleNext(); }
    void PlayAnimation();

    static void Describe(TypeDescriber<CallAniRandom>& d);

private:
    void ScheduleNext();
};

}  // namespace tb
