/*
 * Two independent operations, reached by name: one switches this object off, the other plays a
 * sound held in Modules.
 */
#include "flow/DeactiveMessageBox.h"

#include "state/Modules.h"

namespace tb {

void DeactiveMessageBox::DeactiveBox() { gameObject()->SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

void DeactiveMessageBox::Describe(TypeDescriber<DeactiveMessageBox>& d) {
    // Animation events use these strings, so they must stay in step.
    d.Operation("DeactiveBox", &DeactiveMessageBox::DeactiveBox)
        .Operation("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
}

TB_COMPONENT(DeactiveMessageBox)

}  // namespace tb
