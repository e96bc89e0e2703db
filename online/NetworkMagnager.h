#pragma once
// The online race's room manager, on the game scene's manager object: it follows the room service
// (created and joined rooms, leavers, the lost connection), keeps the room's player names, swaps
// avatars with the other player and runs the start handshake that sets up both live-picture
// objects before the race starts on both clients at once.
//
// Remote calls arrive on the manager's channel (object 1). The room service stamps every call with
// its sender; a call is taken only from the player who may send it (the room's master, or the
// other member once), since anyone in a room could otherwise kick, rename or start the other.
//
// Requests to join or create a room are made through the manager on behalf of a dialog, so that
// their answers (failures above all) go back to the dialog that asked and no other.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/rooms/RoomService.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace tb {

class Texture;
class MessageFindOpponent;

enum class RoomRequester { none, findOpponent, network };

class NetworkMagnager final : public Component {
public:
    static constexpr int kChannel = 1;
    static constexpr int kAvatarSide = 128;
    static constexpr int kAvatarQuality = 75;
    // A peer's avatar is refused above these: ours is 128 x 128 and a few KB.
    static constexpr size_t kAvatarMaxBytes = 16 * 1024;
    static constexpr int kAvatarMaxSide = 256;

    Handle<GameObject> messageFindBox;  // carries MessageFindOpponent
    Handle<GameObject> messageNetworkBox, messageRoomBox;
    // Their names are the names of the live-picture templates each side creates.
    Handle<GameObject> tranSyncServer, tranSyncClient;
    Handle<Image> imageShowLive;
    Handle<GameObject> cameraRender;
    Handle<GameObject> syncWrite, syncRead;
    std::shared_ptr<Texture> receiveImage;

    // The room server every client of this process meets in ("host:port").
    static std::string& ServerAddress();

    void Awake() override;
    void OnDestroy() override;

    void KickPlayer();
    void DisconectNetwork();
    void CancelRoom();
    void StartGame();
    void SyncAvatar();
    void ResetRoom();
    // The hero left the world during a race: lost there and then, and the room is left so that the
    // opponent learns of it at once.
    void LeaveRaceLost();

    // Connects unless connected.
    void Connect();
    bool JoinRandomRoom(RoomRequester by);
    bool CreateRoom(const std::string& name, RoomRequester by);
    bool JoinRoom(const std::string& name, RoomRequester by);
    // Who asked for the create now under way (none when none is).
    RoomRequester pendingCreate() const { return pendingCreate_; }

    // The state dump's "liveView": frames of this race sent, shown and dropped as bad.
    Json DumpLiveView() const;

    RoomService& service() const;
    static NetworkMagnager* Current();

    static void Describe(TypeDescriber<NetworkMagnager>& d);

private:
    void OnEvent(const RoomEvent& event);
    void OnCall(const RoomEvent& event);
    void OnCreated();
    void OnJoined();
    void OnOtherLeft();
    void OnFailure(const RoomEvent& event);
    bool FromMaster(const RoomEvent& event) const;
    bool FromOther(const RoomEvent& event) const;
    void Refuse(const RoomEvent& event, const char* why) const;
    void ReceiveAvatar(const RoomEvent& event);
    void SetNames(std::vector<std::string> names);
    GameObject* CreateLive(const Handle<GameObject>& templateRef);
    void SetUpLive(GameObject* object, bool writing);
    void StartRace();
    MessageFindOpponent* findDialog() const;
    void HideDialogs();

    int subscription_ = 0;
    RoomService* subscribed_ = nullptr;
    RoomRequester pendingCreate_ = RoomRequester::none;
    RoomRequester pendingJoin_ = RoomRequester::none;
    RoomRequester createdBy_ = RoomRequester::none;  // between the created and the joined notice
    // What this room has already seen, so that each step of the exchange happens once per room.
    bool askedJoin_ = false, syncedClient_ = false, startedRace_ = false;
    bool leaveOnJoin_ = false;  // a room made for a dialog closed while it was being made
};

}  // namespace tb
