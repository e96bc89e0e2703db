/*
 * Fills in the captions of the share dialog and handles its two buttons. Sharing is left to
 * Modules::ClickShareFB, which also grants the hero in its answer callback, so this class keeps no
 * state about the outcome.
 */
#include "social/MessageShareFB.h"

#include "flow/DialogSupport.h"
#include "state/Modules.h"

namespace tb {

void MessageShareFB::StartShowMessage() {
    dialog::SetCaption(textTitle, AllLanguages::menuShare, dialog::FontSet::a);
    dialog::SetCaption(textNote, AllLanguages::menuNoteShare, dialog::FontSet::b);
    dialog::SetCaption(textButton, AllLanguages::menuButtonShare, dialog::FontSet::a);
}

void MessageShareFB::ButtonShareClick() {
    Modules::ClickShareFB();
    // The dialog closes without waiting for the share's answer, and this call also plays the
    // button sound.
    ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() {
    dialog::SetTrigger(gameObject(), "TriClose");
    dialog::PlayButtonSound();
}

void MessageShareFB::Describe(TypeDescriber<MessageShareFB>& d) {
    using M = MessageShareFB;
    d.Field("textTitle", &M::textTitle).Field("textNote", &M::textNote).Field("textButton", &M::textButton);
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonShareClick", &M::ButtonShareClick)
        .Operation("ButtonCloseClick", &M::ButtonCloseClick);
}

TB_COMPONENT(MessageShareFB)

}  // namespace tb
