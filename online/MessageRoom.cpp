/*
 * Draws the state of a two-player room and turns button presses into calls on the room manager.
 * CallStart draws the waiting state; UpdateStatus, which the manager calls by name when the player
 * names change while the dialog is active, draws the full room or falls back to CallStart. Names
 * come from Modules::listNamePlayer and the title from the room service, so the dialog keeps no
 * copy of either. A room-list entry works separately and hands its room name to the network
 * dialog.
 */
#include "online/MessageRoom.h"

#include "flow/ButtonStatus.h"
#include "flow/DialogSupport.h"
#include "online/NetworkMagnager.h"
#include "platform/core/Log.h"
#include "state/Modules.h"
#include "text/LanguageLabels.h"

namespace tb {
namespace {

void SetButton(const Handle<GameObject>& button, bool enabled) {
    if (auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr) {
        if (enabled)
            status->Enable();
        else
            status->Disable();
    }
}

// Empty without a manager, so the waiting title then reads just " (1/2)".
std::string RoomName() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    return manager ? manager->service().room().name : "";
}

}  // namespace

void MessageRoom::CallStart() {
    // The buttons read in the language of the moment the room opens.
    if (auto* labels = GetComponent<LanguageLabels>()) labels->ChangeAllLanguage();
    if (textTitleMessage) textTitleMessage->text = RoomName() + " (1/2)";
    if (nameCompetitor) nameCompetitor->text = "COMPETITOR";
    // Both buttons start disabled for either role. UpdateStatus enables them on the master alone,
    // so a joiner keeps them disabled.
    SetButton(butKick, false);
    SetButton(butStart, false);
}

void MessageRoom::UpdateStatus() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!manager || Modules::listNamePlayer.size() < 2) {
        CallStart();
        return;
    }
    if (textTitleMessage) textTitleMessage->text = RoomName() + " (2/2)";
    const bool master = manager->service().IsMaster();
    // The master's name comes first in the list and the joiner's second, so the master reads index
    // 1 and the joiner index 0.
    if (nameCompetitor) nameCompetitor->text = Modules::listNamePlayer[master ? 1 : 0];
    if (master) {
        SetButton(butKick, true);
        SetButton(butStart, true);
    }
}

void MessageRoom::ButtonKick() {
    if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->KickPlayer();
    dialog::PlayButtonSound();
}

void MessageRoom::ButtonStart() {
    if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->StartGame();
}

void MessageRoom::ButtonClose() {
    if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->CancelRoom();
    dialog::PlayButtonSound();
}

void MessageRoom::Describe(TypeDescriber<MessageRoom>& d) {
    using M = MessageRoom;
    d.Field("textTitleMessage", &M::textTitleMessage)
        .Field("nameCompetitor", &M::nameCompetitor)
        .Field("butKick", &M::butKick)
        .Field("butStart", &M::butStart);
    d.Operation("CallStart", &M::CallStart)
        .Operation("UpdateStatus", &M::UpdateStatus)
        .Operation("ButtonKick", &M::ButtonKick)
        .Operation("ButtonStart", &M::ButtonStart)
        .Operation("ButtonClose", &M::ButtonClose);
}

void ButtonRoom::ClickButton() {
    if (!networkManagerBox) {
        Log::Error("ButtonRoom: entry \"" + nameRoom + "\" has no dialog to join through");
        return;
    }
    CallByName(networkManagerBox.Get(), "MessageNetwork", "ButtonJoinSelect", nameRoom);
}

void ButtonRoom::Describe(TypeDescriber<ButtonRoom>& d) {
    using B = ButtonRoom;
    d.Field("nameRoom", &B::nameRoom).Field("networkManagerBox", &B::networkManagerBox);
    d.Operation("ClickButton", &B::ClickButton);
}

TB_COMPONENT(MessageRoom)
TB_COMPONENT(ButtonRoom)

}  // namespace tb
