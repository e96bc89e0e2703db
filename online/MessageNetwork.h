#pragma once
// The named-room dialog: the player's online name and a room name, the lobby's open rooms
// (refreshed every 3 s while not in a room), create, join by name or at random, and a second tab
// with the online-race ranking. It relies on the connection the find-opponent dialog made; a room
// it creates or joins opens the room dialog.

#include <string>

#include "platform/core/Math.h"
#include "platform/rooms/RoomService.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "social/RankingList.h"

namespace tb {

class MessageNetwork final : public Component {
public:
    static constexpr int kMaxRoomsShown = 10;
    static constexpr const char* kRoomExists = "Room name already exists, please enter another name!";
    static constexpr const char* kNoRoom = "No room is found at this time, please create a new room!";
    static constexpr const char* kRoomStarted =
        "The race was started in this room, please choose another room!";

    Handle<GameObject> contentFullA, loadingTextA;
    Handle<InputField> inputNamePlay, inputNameRoom;
    Handle<GameObject> contentListRoom;
    Handle<GameObject> quickMessageBox;
    Handle<Text> textContentMessage;
    Color originColorPlay, originColorRoom;
    Handle<GameObject> panelNetwork, panelRanking;
    Handle<GameObject> contentFullB, loadingTextB;
    // The ranking tab's list: a copy of the template under contentFullB, filled from the score
    // server's online-race answer after this dialog's own score post.
    Handle<GameObject> listTempMultiPlayer, panelTopMultiPlayer;
    Vec3 pointListMultiPlayer;
    RankingPictures listAvatarMultiPlayer;
    bool statusPost = false;
    Handle<GameObject> roomBox;  // the room dialog

    void CallStart();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(std::string nameRoom);
    void ButtonCloseBox();
    void ButtonNetwork();
    void ButtonRanking();

    // A request this dialog made was refused by the room service.
    void ShowRefusal(RoomEventType failure);
    void OpenRoomDialog();
    // The dialog is hidden without its close button (a race starts): its steps stop with it.
    void StopUpdates();

    static void Describe(TypeDescriber<MessageNetwork>& d);

private:
    void UpdateRooms();
    void ShowQuickMessage(const std::string& text, float seconds);
    void HideQuickMessage();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ReturnColorPlay();
    void ReturnColorRoom();
    void StartLoadRanking();
    void PostDataMultiplayer();
    Routine GetDataMultiplayer();
};

}  // namespace tb
