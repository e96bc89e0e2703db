/*
 * Drives the panel through triggers on its own Animator; just the self-opening path also books the
 * object's removal, so CallClose leaves the object in place.
 */
#include "flow/RunEffectPanel.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace tb {

void RunEffectPanel::Start() {
    // With startOpen false nothing is played or timed here.
    if (!startOpen) return;
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    engine().Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

void RunEffectPanel::Describe(TypeDescriber<RunEffectPanel>& d) {
    d.Field("startOpen", &RunEffectPanel::startOpen).Field("timeRun", &RunEffectPanel::timeRun);
    d.Operation("CallClose", &RunEffectPanel::CallClose);
}

TB_COMPONENT(RunEffectPanel)

}  // namespace tb
