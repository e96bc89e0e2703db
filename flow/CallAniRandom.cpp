/*
 * Runs a timer that renews itself: ScheduleNext invokes PlayAnimation after a random delay, and
 * PlayAnimation books the next call.
 */
#include "flow/CallAniRandom.h"

#include "platform/core/Random.h"
#include "state/Modules.h"

namespace tb {

void CallAniRandom::ScheduleNext() { Invoke("PlayAnimation", Random::Range(timeRandom.x, timeRandom.y)); }

void CallAniRandom::PlayAnimation() {
    const GameObject* parent = gameObject()->parent();
    // A missing parent counts as shown, a missing main page as hidden.
    const bool shown = gameObject()->activeInHierarchy() && (!parent || parent->activeInHierarchy()) &&
                       Modules::containMainGame && Modules::containMainGame->activeInHierarchy();
    if (shown) {
        if (Animator* animator = myAnimator.Get()) animator->SetTrigger(nameTrigger);
    }
    // Stays outside the check, since skipping it once while hidden would end the chain for good.
    ScheduleNext();
}

void CallAniRandom::Describe(TypeDescriber<CallAniRandom>& d) {
    using C = CallAniRandom;
    d.Field("myAnimator", &C::myAnimator)
        .Field("nameTrigger", &C::nameTrigger)
        .Field("timeRandom", &C::timeRandom);
    d.Operation("PlayAnimation", &C::PlayAnimation);
}

TB_COMPONENT(CallAniRandom)

}  // namespace tb
