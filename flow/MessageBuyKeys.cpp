/*
 * Handles one showing of the dialog: StartShowMessage clears answered_ and fills the key labels,
 * then the first of apply, cancel or the back key sets it again and later ones return early. Since
 * answered_ starts out true, no answer counts before StartShowMessage has run.
 */
#include "flow/MessageBuyKeys.h"

#include <climits>

#include "flow/DialogSupport.h"
#include "flow/MessageSaveMe.h"
#include "flow/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb {

void MessageBuyKeys::StartShowMessage() {
    answered_ = false;
    openedFrame_ = engine().time.frameCount;
    if (PageMainGame* page = PageMainGame::Current()) {
        const long long price = MessageSaveMe::Price(Modules::timeSaveMe);
        // The price is a long long but the label takes an int, so larger prices are capped.
        page->UpdateNeedKeys(price > INT_MAX ? INT_MAX : static_cast<int>(price));
        page->UpdateKeys();
    }
}

void MessageBuyKeys::ButtonApply() {
    if (answered_) return;
    answered_ = true;
    if (!Modules::HandleReborn()) {
        EndRun();
        dialog::PlayButtonSound();
    }
    gameObject()->SetActive(false);
}

void MessageBuyKeys::ButtonCancel() {
    if (answered_) return;
    answered_ = true;
    EndRun();
    gameObject()->SetActive(false);
    dialog::PlayButtonSound();
}

void MessageBuyKeys::EndRun() {
    // A bonus still due opens its box instead of ending the run here; closing that box ends it.
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

// The back key declines, as on the offer before it.
void MessageBuyKeys::Update() {
    if (!answered_ && dialog::BackKeyDown(*gameObject(), openedFrame_)) ButtonCancel();
}

void MessageBuyKeys::Describe(TypeDescriber<MessageBuyKeys>& d) {
    using M = MessageBuyKeys;
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonApply", &M::ButtonApply)
        .Operation("ButtonCancel", &M::ButtonCancel);
}

TB_COMPONENT(MessageBuyKeys)

}  // namespace tb
