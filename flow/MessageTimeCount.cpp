/*
 * Starts the resume count-down by handing it to a copied digit object. The caller sets
 * effectTimeShow and then calls StartCount, which tells the copy its dialog and first number. If
 * no working digit can be made, StartCount restores the time scale and hides the dialog itself.
 */
#include "flow/MessageTimeCount.h"

#include "flow/DialogSupport.h"
#include "flow/UpdateCountTime.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace tb {

void MessageTimeCount::StartCount() {
    dialog::SetCaption(textStartIn, AllLanguages::playStartIn);
    const GameObject* digitTemplate = effectTimeShow.Get();
    // A missing template, a failed copy and a copy without the component all end as a null count,
    // so one branch handles the three.
    GameObject* digit = digitTemplate ? engine().Instantiate(*digitTemplate, gameObject()) : nullptr;
    UpdateCountTime* count = digit ? digit->GetComponent<UpdateCountTime>() : nullptr;
    if (!count) {
        // Nothing would count down and give the time back: resume now rather than freeze for good.
        Log::Error(
            "MessageTimeCount: the digit effect is missing or has no UpdateCountTime; the game resumes at "
            "once");
        if (digit) engine().Destroy(digit);
        Time::SetTimeScale(1);
        gameObject()->SetActive(false);
        return;
    }
    // Set on the copy after it is parented, so pointShow is relative to the dialog.
    digit->transform().SetLocalPosition(pointShow);
    digit->transform().SetLocalRotation(Quat{});
    count->parentMe = gameObject();
    count->timeBegin = numberBegin;
}

void MessageTimeCount::Describe(TypeDescriber<MessageTimeCount>& d) {
    using M = MessageTimeCount;
    d.Field("effectTimeShow", &M::effectTimeShow)
        .Field("pointShow", &M::pointShow)
        .Field("numberBegin", &M::numberBegin)
        .Field("textStartIn", &M::textStartIn);
    d.Operation("StartCount", &M::StartCount);
}

TB_COMPONENT(MessageTimeCount)

}  // namespace tb
