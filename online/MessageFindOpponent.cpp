/*
 * Runs the search as a chain of timed calls to itself. CallStart connects, resets the dialog and
 * enters CheckRooms, which comes back once a second until the room holds two players; RunCountTime
 * then takes over and ends in StartGame. A failed random join returns through OnRandomJoinFailed,
 * which creates a room for the same chain to wait in. The flags randomRoom and isClose keep
 * requests from being repeated or sent after closing.
 */
#include "online/MessageFindOpponent.h"

#include <string>

#include "flow/DialogSupport.h"
#include "online/NetworkMagnager.h"
#include "platform/core/Log.h"
#include "state/Modules.h"

namespace tb {
namespace {

void Show(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void MessageFindOpponent::CallStart() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!manager) {
        Log::Warning("MessageFindOpponent: no room manager in this scene; nothing to search with");
        return;
    }
    CancelSteps();
    manager->Connect();
    // Cleared before UpdateAvatarEnemy, so the previous opponent's picture does not show during a
    // new search.
    Modules::fbEnemyAvatar = {};
    if (myAvatar)
        myAvatar->sprite = Modules::fbMyAvatar.hasPicture() ? Modules::fbMyAvatar : Modules::iconAvatarNull;
    UpdateAvatarEnemy();
    dialog::SetCaption(textTitle, AllLanguages::menuFindOpponents);
    dialog::SetCaption(textButNetwork, AllLanguages::onlineRooms);
    Show(iconLoading, true);
    if (iconLoading) CallByName(iconLoading.Get(), "TextLoading", "CallStart");
    if (numLoading) numLoading->gameObject()->SetActive(false);
    // The dialog object is reused, so the count and both flags must start afresh on each opening.
    countTime = 3;
    randomRoom = false;
    isClose = false;
    CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!manager) return;
    RoomService& rooms = manager->service();
    if (!rooms.InRoom()) {
        // The flag allows one random join per search; without it each one-second check in the
        // lobby would ask again while the first answer is still on its way.
        if (rooms.InLobby() && !randomRoom) {
            manager->JoinRandomRoom(RoomRequester::findOpponent);
            randomRoom = true;
        }
        Invoke("CheckRooms", 1);
        return;
    }
    // This branch schedules the count-down instead of another check, so the avatars are
    // synchronised once per search.
    if (rooms.room().playerCount() == 2) {
        manager->SyncAvatar();
        Show(iconLoading, false);
        if (numLoading) {
            numLoading->gameObject()->SetActive(true);
            numLoading->text = std::to_string(countTime);
        }
        Invoke("RunCountTime", 1);
        return;
    }
    Invoke("CheckRooms", 1);
}

void MessageFindOpponent::RunCountTime() {
    // The label already shows 3 when this first runs; the calls bring it to 2, 1 and 0, and the
    // third, three seconds after the count began, starts the game.
    countTime -= 1;
    if (numLoading) numLoading->text = std::to_string(countTime);
    if (countTime >= 1) {
        Invoke("RunCountTime", 1);
        return;
    }
    CancelSteps();
    if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->StartGame();
}

void MessageFindOpponent::UpdateAvatarEnemy() {
    if (!enemyAvatar) return;
    enemyAvatar->sprite = Modules::fbEnemyAvatar;
    // An image without a picture would draw a blank white square over the frame's question mark.
    enemyAvatar->SetEnabled(Modules::fbEnemyAvatar.hasPicture());
}

void MessageFindOpponent::OnRandomJoinFailed() {
    // The answer may arrive after the player closed the dialog; creating a room then would leave
    // them waiting in it unseen.
    if (isClose) return;
    if (NetworkMagnager* manager = NetworkMagnager::Current())
        manager->CreateRoom("", RoomRequester::findOpponent);
}

void MessageFindOpponent::ButtonCloseBox() {
    CancelSteps();
    dialog::SetTrigger(gameObject(), "TriClose");
    NetworkMagnager* manager = NetworkMagnager::Current();
    // A search that has not reached a room yet has nothing to cancel.
    if (manager && manager->service().InRoom()) manager->CancelRoom();
    dialog::PlayButtonSound();
    isClose = true;
}

void MessageFindOpponent::ButtonNetworkRooms() {
    // Closed first, so this search has stopped and left its room before the other dialog starts.
    // It stays closed even if no named-room dialog is set.
    ButtonCloseBox();
    GameObject* box = networkBox.Get();
    if (!box) {
        Log::Warning("MessageFindOpponent: no named-room dialog in this scene");
        return;
    }
    box->SetActive(true);
    CallByName(box, "MessageNetwork", "CallStart");
    dialog::SetTrigger(box, "TriOpen");
}

void MessageFindOpponent::CancelSteps() {
    CancelInvoke("CheckRooms");
    CancelInvoke("RunCountTime");
}

void MessageFindOpponent::Describe(TypeDescriber<MessageFindOpponent>& d) {
    using M = MessageFindOpponent;
    d.Field("myAvatar", &M::myAvatar)
        .Field("enemyAvatar", &M::enemyAvatar)
        .Field("iconLoading", &M::iconLoading)
        .Field("numLoading", &M::numLoading)
        .Field("networkBox", &M::networkBox)
        .Field("textTitle", &M::textTitle)
        .Field("textButNetwork", &M::textButNetwork)
        .Field("randomRoom", &M::randomRoom)
        .Field("countTime", &M::countTime)
        .Field("isClose", &M::isClose);
    // The private steps are listed too, under the names passed to Invoke and CancelInvoke.
    d.Operation("CallStart", &M::CallStart)
        .Operation("UpdateAvatarEnemy", &M::UpdateAvatarEnemy)
        .Operation("ButtonCloseBox", &M::ButtonCloseBox)
        .Operation("ButtonNetworkRooms", &M::ButtonNetworkRooms)
        .Operation("CheckRooms", &M::CheckRooms)
        .Operation("RunCountTime", &M::RunCountTime);
}

TB_COMPONENT(MessageFindOpponent)

}  // namespace tb
