/*
 * Books the finished run and returns to the menu when the dialog's button is pressed. Showing the
 * dialog clears the booked flag and the first press sets it, so ShowMessageBox has to run before
 * another result can be booked.
 */
#include "online/MessageResultOnline.h"

#include "flow/DialogSupport.h"
#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "state/Modules.h"

namespace tb {

void MessageResultOnline::ShowMessageBox() {
    booked_ = false;
    dialog::SetCaption(textButOkay, AllLanguages::playBonusButton);
}

void MessageResultOnline::ButtonOkayClick() {
    if (booked_) return;
    // Set ahead of the calls below, so a press that arrives while they run stops at the guard.
    booked_ = true;
    Modules::CheckShowAds();
    dialog::BookRunForMenu();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    // By now the run is booked and the dialog hidden, so without a page only the menu reset is
    // left out.
    if (PageMainGame* page = PageMainGame::Current()) {
        page->ResetGame();
    } else {
        Log::Warning("MessageResultOnline: no main page in this scene; the menu is not reset");
    }
    dialog::PlayButtonSound();
}

void MessageResultOnline::Describe(TypeDescriber<MessageResultOnline>& d) {
    using M = MessageResultOnline;
    d.Field("textButOkay", &M::textButOkay);
    d.Operation("ShowMessageBox", &M::ShowMessageBox)
        .Operation("UpdateLanguages", &M::UpdateLanguages)
        .Operation("ButtonOkayClick", &M::ButtonOkayClick);
}

TB_COMPONENT(MessageResultOnline)

}  // namespace tb
