/*
 * Takes two players from a room request through the start handshake into a race, and clears up
 * when the room ends. Dialogs ask for a room here; the requester is remembered, and the room
 * service's events come back through OnEvent to be routed to that dialog. Inside a room the two
 * clients talk by named calls: AskJoinRoom and SendJoinRoom settle the names, then SendSyncServer,
 * SendSyncClient and SendStartGame lead to StartRace. The name list in Modules and the syncWrite
 * and syncRead live objects hold the room's state, and ResetRoom empties them.
 */
#include "online/NetworkMagnager.h"

#include <algorithm>

#include "flow/ButtonStatus.h"
#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageRoom.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/Texture.h"
#include "platform/rooms/RoomSystem.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Keeps empty parts: "A;B" gives two names, "A;" gives "A" and an empty name, and an empty text
// gives one empty name, never an empty list.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return names;
        start = end + 1;
    }
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ";" : "") + names[i];
    return text;
}

bool Active(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

RunEffectViewEnemy* EnemyView() {
    GameObject* panel = Modules::panelViewEnemy.Get();
    return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
}

}  // namespace

// Returns a reference to a function-local static, so a caller can replace the address; Connect
// reads it at each new connection.
std::string& NetworkMagnager::ServerAddress() {
    static std::string address = RoomService::kDefaultAddress;
    return address;
}

// Null when no manager is registered or the registered component has another type, so a caller has
// to test the result.
NetworkMagnager* NetworkMagnager::Current() {
    return dynamic_cast<NetworkMagnager*>(Modules::networkManager.Get());
}

RoomService& NetworkMagnager::service() const { return RoomSystem::Of(engine()).service(); }

void NetworkMagnager::Awake() {
    Modules::networkManager = Handle<Component>(this);
    receiveImage = std::make_shared<Texture>(kAvatarSide, kAvatarSide);
    // Kept so that OnDestroy unsubscribes from this same service without asking the engine for it
    // again.
    subscribed_ = &service();
    subscription_ = subscribed_->Subscribe([this](const RoomEvent& event) { OnEvent(event); });
    // The dump section can be asked for after this component is gone, so it captures a handle and
    // gives null then, instead of using a dead pointer.
    Handle<NetworkMagnager> self(this);
    engine().AddDumpSection("liveView", [self] { return self ? self->DumpLiveView() : Json(nullptr); });
}

// The sent count comes from this client's own live object and the other two from the opponent's;
// outside a race, with neither object present, they read 0.
Json NetworkMagnager::DumpLiveView() const {
    const auto* writer = syncWrite ? syncWrite->GetComponent<SendViewEnemyNew>() : nullptr;
    const auto* reader = syncRead ? syncRead->GetComponent<SendViewEnemyNew>() : nullptr;
    return {{"framesSent", writer ? writer->framesSent() : 0},
            {"framesShown", reader ? reader->framesShown() : 0},
            {"framesDropped", reader ? reader->framesDropped() : 0}};
}

// The subscribed callback captures this, so it has to end with the object. The global handle is
// cleared only if it still names this manager, which leaves a newer one that registered meanwhile
// in place.
void NetworkMagnager::OnDestroy() {
    if (subscribed_) subscribed_->Unsubscribe(subscription_);
    subscribed_ = nullptr;
    if (Modules::networkManager.Get() == this) Modules::networkManager = {};
}

// Does nothing unless the service is fully disconnected, so a dialog may call it again while a
// connection is up or being made.
void NetworkMagnager::Connect() {
    RoomService& rooms = service();
    if (rooms.connection() == RoomConnection::disconnected)
        rooms.Connect(ServerAddress(), RoomService::kAppVersion);
}

// The requester is noted only if the service accepts the request; a refusal leaves the note of an
// earlier request untouched. The outcome comes as an event, where OnJoined or OnFailure takes the
// note and clears it.
bool NetworkMagnager::JoinRandomRoom(RoomRequester by) {
    if (!service().JoinRandomRoom()) return false;
    pendingJoin_ = by;
    return true;
}

bool NetworkMagnager::CreateRoom(const std::string& name, RoomRequester by) {
    if (!service().CreateRoom(name, 2)) return false;
    pendingCreate_ = by;
    return true;
}

bool NetworkMagnager::JoinRoom(const std::string& name, RoomRequester by) {
    if (!service().JoinRoom(name)) return false;
    pendingJoin_ = by;
    return true;
}

// Index 1 is the joiner, because OnCreated puts the master's name in first and AskJoinRoom appends
// the other. Nobody is removed from here: the client whose own name matches leaves by itself.
void NetworkMagnager::KickPlayer() {
    if (!service().IsMaster() || Modules::listNamePlayer.size() < 2) return;
    service().Call(kChannel, "SendKickPlayer", RoomTarget::others, TextArgument(Modules::listNamePlayer[1]));
}

void NetworkMagnager::DisconectNetwork() { service().Disconnect(); }

void NetworkMagnager::CancelRoom() {
    if (service().InRoom()) service().LeaveRoom();
}

// The reset comes before the leave, so a running race is settled as lost at once and does not wait
// for the leftRoom event.
void NetworkMagnager::LeaveRaceLost() {
    ResetRoom();
    CancelRoom();
}

void NetworkMagnager::StartGame() {
    RoomService& rooms = service();
    if (!rooms.IsMaster()) return;
    // The count comes from the service, not from the name list, which reaches two only after the
    // joiner's AskJoinRoom has been handled.
    if (rooms.room().playerCount() != 2) {
        Log::Info("NetworkMagnager: no race starts in a room of " +
                  std::to_string(rooms.room().playerCount()) + " players");
        return;
    }
    if (syncWrite) return;  // the handshake is under way
    rooms.SetRoomOpen(false);
    // Created before the call goes out, because the receiver searches the room's objects for it
    // when SendSyncServer arrives. A set syncWrite also marks the handshake as begun, so a second
    // press of the start button ends at the test above.
    syncWrite = CreateLive(tranSyncServer);
    SetUpLive(syncWrite.Get(), true);
    rooms.Call(kChannel, "SendSyncServer", RoomTarget::others);
}

void NetworkMagnager::SyncAvatar() {
    RoomService& rooms = service();
    if (!rooms.InRoom()) return;
    std::vector<uint8_t> jpeg;
    if (Modules::fbMyAvatar.hasPicture()) {
        TextureRef texture = Modules::fbMyAvatar.runtimeTexture
                                 ? Modules::fbMyAvatar.runtimeTexture
                                 : TextureLibrary::Get(engine(), Modules::fbMyAvatar.texture);
        std::string error;
        if (texture) jpeg = Jpeg::EncodeTexture(*texture, kAvatarSide, kAvatarSide, kAvatarQuality, error);
        if (jpeg.empty()) Log::Warning("NetworkMagnager: the player's picture is not sent: " + error);
    }
    // Empty both when there is no picture and when encoding failed, so in either case the other
    // client still gets a call and can update its dialog.
    if (jpeg.empty()) {
        rooms.Call(kChannel, "SendNullAvatar", RoomTarget::others);
    } else {
        rooms.Call(kChannel, "SendSyncAvatar", RoomTarget::others, BytesArgument(std::move(jpeg)));
    }
}

// Brings the client back to the state without a room, after a leave, a lost connection or a lost
// race. Clearing syncWrite is essential: StartGame and the SendSyncServer branch read a set handle
// as a handshake under way and would turn the next race down.
void NetworkMagnager::ResetRoom() {
    for (Handle<GameObject>* live : {&syncWrite, &syncRead}) {
        if (GameObject* object = live->Get()) engine().Destroy(object);
        *live = {};
    }
    if (cameraRender) cameraRender->SetActive(false);
    SetNames({});
    // The panel is shown from the race's start, while the HUD around it may still be waiting for
    // the start animation: a loss then counts as much as later.
    if (Modules::startViewOnline && Modules::panelViewEnemy && Modules::panelViewEnemy->activeSelf()) {
        if (RunEffectViewEnemy* view = EnemyView()) view->StartView(false);
    }
    if (PageMainGame* page = PageMainGame::Current(); page && page->buttonPause) {
        if (auto* status = page->buttonPause->GetComponent<ButtonStatus>()) status->Enable();
    }
    if (MessageFindOpponent* dialog = findDialog()) dialog->CancelSteps();
    if (messageFindBox) messageFindBox->SetActive(false);
    if (messageRoomBox) messageRoomBox->SetActive(false);
}

void NetworkMagnager::OnEvent(const RoomEvent& event) {
    switch (event.type) {
        case RoomEventType::createdRoom:
            OnCreated();
            break;
        case RoomEventType::joinedRoom:
            OnJoined();
            break;
        case RoomEventType::leftRoom:
            ResetRoom();
            break;
        case RoomEventType::otherLeft:
            OnOtherLeft();
            break;
        case RoomEventType::disconnected:
            // Requests still in flight get no answer once the connection is gone. Left in place,
            // these notes would credit a later room to the old requester or make the client leave
            // it on entry.
            pendingCreate_ = pendingJoin_ = RoomRequester::none;
            leaveOnJoin_ = false;
            if (Modules::startViewOnline) Modules::failNow += 1;
            ResetRoom();
            break;
        case RoomEventType::randomJoinFailed:
        case RoomEventType::createFailed:
        case RoomEventType::joinFailed:
            OnFailure(event);
            break;
        case RoomEventType::call:
            // Calls for other objects in the room arrive as the same event type; only those
            // addressed to kChannel belong to this protocol.
            if (event.objectId == kChannel) OnCall(event);
            break;
        default:
            break;
    }
}

// Runs before the joined notice for the same room and passes the requester on to OnJoined through
// createdBy_. The master's name opens the list here, since OnJoined adds none.
void NetworkMagnager::OnCreated() {
    const RoomRequester by = pendingCreate_;
    pendingCreate_ = RoomRequester::none;
    MessageFindOpponent* dialog = findDialog();
    if (by == RoomRequester::findOpponent && dialog && dialog->isClose) {
        // The room is entered by the joined notice that follows; it is left there.
        leaveOnJoin_ = true;
        return;
    }
    SetNames({Modules::namePlayOnline});
    createdBy_ = by;
}

void NetworkMagnager::OnJoined() {
    // Each flag lets one step happen once per room: the join request, the joiner's answer and the
    // race start. Without this reset the next room would refuse all three.
    askedJoin_ = syncedClient_ = startedRace_ = false;
    const RoomRequester by = pendingJoin_;
    pendingJoin_ = RoomRequester::none;
    RoomService& rooms = service();
    // A random room found for a dialog the player has closed meanwhile is not kept either.
    MessageFindOpponent* dialog = findDialog();
    if (leaveOnJoin_ || (by == RoomRequester::findOpponent && dialog && dialog->isClose)) {
        leaveOnJoin_ = false;
        rooms.LeaveRoom();
        return;
    }
    // Taken and cleared before the role is tested, so it cannot carry over into a later room that
    // this player merely joins.
    const RoomRequester createdBy = createdBy_;
    createdBy_ = RoomRequester::none;
    if (rooms.IsMaster()) {
        // The room the named-room dialog made: its room dialog waits for the other player.
        if (createdBy == RoomRequester::network) {
            if (auto* network =
                    messageNetworkBox ? messageNetworkBox->GetComponent<MessageNetwork>() : nullptr)
                network->OpenRoomDialog();
        }
        return;
    }
    // The joiner does not enter its own name. It asks the master, and its list is filled when
    // SendJoinRoom comes back.
    rooms.Call(kChannel, "AskJoinRoom", RoomTarget::master, TextArgument(Modules::namePlayOnline));
    if (by == RoomRequester::network) {
        if (auto* network = messageNetworkBox ? messageNetworkBox->GetComponent<MessageNetwork>() : nullptr)
            network->OpenRoomDialog();
    }
}

// StartView(true) settles a running race before the room is left. Leaving leads to ResetRoom,
// which passes false, so the other order would report a loss first.
void NetworkMagnager::OnOtherLeft() {
    if (Modules::startViewOnline) {
        if (RunEffectViewEnemy* view = EnemyView()) view->StartView(true);
    }
    CancelRoom();
}

void NetworkMagnager::OnFailure(const RoomEvent& event) {
    // Both kinds of join failure share pendingJoin_. Through the reference only the failed kind is
    // cleared, and a request of the other kind keeps its note.
    RoomRequester& pending = event.type == RoomEventType::createFailed ? pendingCreate_ : pendingJoin_;
    const RoomRequester by = pending;
    pending = RoomRequester::none;
    Log::Info(std::string("NetworkMagnager: ") + RoomEventName(event.type) +
              (event.reason.empty() ? "" : " (" + event.reason + ")"));
    if (by == RoomRequester::findOpponent) {
        MessageFindOpponent* dialog = findDialog();
        // Only a failed random join is passed on, and only while the dialog is on screen; after
        // the player has closed it, a late failure ends here.
        if (event.type == RoomEventType::randomJoinFailed && dialog && Active(messageFindBox))
            dialog->OnRandomJoinFailed();
        return;
    }
    if (by == RoomRequester::network) {
        auto* network = messageNetworkBox ? messageNetworkBox->GetComponent<MessageNetwork>() : nullptr;
        if (network && Active(messageNetworkBox)) network->ShowRefusal(event.type);
    }
}

// False for this client's own calls, even when it is the master itself.
bool NetworkMagnager::FromMaster(const RoomEvent& event) const {
    const RoomService& rooms = service();
    return rooms.InRoom() && event.actor == rooms.room().master && event.actor != rooms.room().self;
}

// The sender must still be listed in the room, so a late call from a player who has left does not
// count, nor does one of this client's own.
bool NetworkMagnager::FromOther(const RoomEvent& event) const {
    const RoomService& rooms = service();
    if (!rooms.InRoom() || event.actor == rooms.room().self) return false;
    const std::vector<int>& actors = rooms.room().actors;
    return std::find(actors.begin(), actors.end(), event.actor) != actors.end();
}

void NetworkMagnager::Refuse(const RoomEvent& event, const char* why) const {
    Log::Warning("NetworkMagnager: \"" + event.method + "\" from player " + std::to_string(event.actor) +
                 " ignored: " + why);
}

// Checks the sender's role before acting on a call; one from the wrong player is logged and
// dropped. A normal start runs AskJoinRoom from the joiner, SendJoinRoom and SendSyncServer from
// the master, SendSyncClient from the joiner, and SendStartGame from the master to both.
void NetworkMagnager::OnCall(const RoomEvent& event) {
    RoomService& rooms = service();
    const std::string& method = event.method;
    const bool text = event.argument.kind == RoomArgument::Kind::text;
    if (method == "AskJoinRoom") {
        if (!rooms.IsMaster() || !FromOther(event))
            return Refuse(event, "only the other player asks the master");
        if (askedJoin_) return Refuse(event, "the player has asked already");
        if (!text) return Refuse(event, "no name");
        askedJoin_ = true;
        // With "Ann" in the list and "Bob" asking, the list becomes Ann, Bob and the text sent is
        // "Ann;Bob". The whole list goes out, so the joiner replaces whatever it held and both
        // sides keep the same order, on which the room dialog's indexes rely.
        std::vector<std::string> names = Modules::listNamePlayer;
        names.push_back(event.argument.text);
        SetNames(std::move(names));
        rooms.Call(kChannel, "SendJoinRoom", RoomTarget::others,
                   TextArgument(JoinNames(Modules::listNamePlayer)));
    } else if (method == "SendJoinRoom") {
        if (!FromMaster(event)) return Refuse(event, "only the master names the players");
        if (!text) return Refuse(event, "no names");
        SetNames(SplitNames(event.argument.text));
    } else if (method == "SendKickPlayer") {
        if (!FromMaster(event)) return Refuse(event, "only the master kicks");
        // The call goes to every other player, so the name decides who is meant; a client with a
        // different name stays.
        if (text && event.argument.text == Modules::namePlayOnline) rooms.LeaveRoom();
    } else if (method == "SendSyncAvatar" || method == "SendNullAvatar") {
        if (!FromOther(event)) return Refuse(event, "not from the other player");
        if (method == "SendSyncAvatar") ReceiveAvatar(event);
        // Told in both cases, so the dialog moves on without a picture too. After a failed decode
        // it finds the avatar that was set before.
        if (MessageFindOpponent* dialog = findDialog()) dialog->UpdateAvatarEnemy();
    } else if (method == "SendSyncServer") {
        if (!FromMaster(event)) return Refuse(event, "only the master starts the handshake");
        if (syncWrite) return Refuse(event, "the handshake is under way");
        // The call carries no object id, so the master's live object is found by its owner and
        // template name. If several match, the last one visited is used.
        for (const auto& [id, object] : rooms.objects()) {
            if (object.owner == event.actor && tranSyncServer &&
                object.templateName == tranSyncServer->name) {
                syncRead = RoomSystem::Of(engine()).ObjectOf(id);
            }
        }
        if (syncRead) SetUpLive(syncRead.Get(), false);
        // Must exist before the answer is sent, because the master looks for it on SendSyncClient.
        syncWrite = CreateLive(tranSyncClient);
        SetUpLive(syncWrite.Get(), true);
        rooms.Call(kChannel, "SendSyncClient", RoomTarget::master);
    } else if (method == "SendSyncClient") {
        if (!rooms.IsMaster() || !FromOther(event))
            return Refuse(event, "only the other player answers the master");
        // An answer counts only after StartGame has made syncWrite, and only once per room.
        if (syncedClient_ || !syncWrite) return Refuse(event, "no handshake waits for it");
        syncedClient_ = true;
        for (const auto& [id, object] : rooms.objects()) {
            if (object.owner == event.actor && tranSyncClient &&
                object.templateName == tranSyncClient->name) {
                syncRead = RoomSystem::Of(engine()).ObjectOf(id);
            }
        }
        if (syncRead) SetUpLive(syncRead.Get(), false);
        // Sent to all, so the master starts by the same call as the joiner. For that reason the
        // next branch compares the sender with the master directly: FromMaster would turn down the
        // master's own call.
        rooms.Call(kChannel, "SendStartGame", RoomTarget::all);
    } else if (method == "SendStartGame") {
        if (!rooms.InRoom() || event.actor != rooms.room().master)
            return Refuse(event, "only the master starts");
        if (startedRace_) return Refuse(event, "the race has started");
        StartRace();
    } else {
        Refuse(event, "no such call");
    }
}

void NetworkMagnager::ReceiveAvatar(const RoomEvent& event) {
    if (event.argument.kind != RoomArgument::Kind::bytes) return Refuse(event, "no picture");
    Jpeg::Limits limits;
    // The bytes come from the other client, so both their number and the picture's side are
    // bounded. If decoding fails, fbEnemyAvatar keeps its earlier value.
    limits.maxBytes = kAvatarMaxBytes;
    limits.maxSide = kAvatarMaxSide;
    std::string error;
    const std::vector<uint8_t>& bytes = event.argument.bytes;
    if (!Jpeg::LoadInto(*receiveImage, bytes.data(), bytes.size(), limits, error)) {
        Log::Warning("NetworkMagnager: the opponent's picture is ignored: " + error);
        return;
    }
    Sprite sprite;
    // The sprite shares the one receiveImage texture, so a later picture is decoded into the same
    // texture that earlier sprites point to.
    sprite.runtimeTexture = receiveImage;
    Modules::fbEnemyAvatar = sprite;
}

// Replaces the whole list and redraws the room dialog if it is on screen. A hidden dialog is not
// called, so it has to read the list for itself when it opens.
void NetworkMagnager::SetNames(std::vector<std::string> names) {
    Modules::listNamePlayer = std::move(names);
    if (Active(messageRoomBox)) CallByName(messageRoomBox.Get(), "MessageRoom", "UpdateStatus");
}

// Goes through the room system, not a plain local copy, so that the other client can find the
// object under its owner. The result may be null, which SetUpLive accepts.
GameObject* NetworkMagnager::CreateLive(const Handle<GameObject>& templateRef) {
    if (!templateRef) {
        Log::Error("NetworkMagnager: no live-picture template is set");
        return nullptr;
    }
    return RoomSystem::Of(engine()).Instantiate(templateRef->name, {0, 0, 0}, Quat{});
}

void NetworkMagnager::SetUpLive(GameObject* object, bool writing) {
    auto* live = object ? object->GetComponent<SendViewEnemyNew>() : nullptr;
    if (!live) {
        if (object)
            Log::Error("NetworkMagnager: the live-picture object " + object->name +
                       " has no SendViewEnemyNew");
        return;
    }
    // Image and direction are set first, so that CallStart finds them in place.
    live->myImage = imageShowLive;
    live->isWriting = writing;
    live->CallStart();
}

void NetworkMagnager::StartRace() {
    startedRace_ = true;
    if (cameraRender) cameraRender->SetActive(true);
    // Raised before the panel and the page start, since ResetRoom, OnOtherLeft and the disconnect
    // case read it to tell a race from a waiting room.
    Modules::startViewOnline = true;
    // A new race: the panel is open and undecided from here, so that a crash or a leave in the
    // first seconds, before the HUD is up, decides it.
    if (GameObject* panel = Modules::panelViewEnemy.Get()) panel->SetActive(true);
    if (RunEffectViewEnemy* view = EnemyView()) view->NewRace();
    if (PageMainGame* page = PageMainGame::Current()) page->ClickPlayGame(false);
    HideDialogs();
}

// The dialogs' running steps are stopped before their objects are hidden, so none of them goes on
// behind the race.
void NetworkMagnager::HideDialogs() {
    if (MessageFindOpponent* dialog = findDialog()) dialog->CancelSteps();
    if (auto* network = messageNetworkBox ? messageNetworkBox->GetComponent<MessageNetwork>() : nullptr)
        network->StopUpdates();
    for (Handle<GameObject>* box : {&messageFindBox, &messageNetworkBox, &messageRoomBox}) {
        if (GameObject* object = box->Get()) object->SetActive(false);
    }
}

MessageFindOpponent* NetworkMagnager::findDialog() const {
    return messageFindBox ? messageFindBox->GetComponent<MessageFindOpponent>() : nullptr;
}

void NetworkMagnager::Describe(TypeDescriber<NetworkMagnager>& d) {
    using M = NetworkMagnager;
    // syncWrite and syncRead are registered beside the scene references, although they are filled
    // during the handshake and are empty outside it.
    d.Field("messageFindBox", &M::messageFindBox)
        .Field("messageNetworkBox", &M::messageNetworkBox)
        .Field("messageRoomBox", &M::messageRoomBox)
        .Field("tranSyncServer", &M::tranSyncServer)
        .Field("tranSyncClient", &M::tranSyncClient)
        .Field("imageShowLive", &M::imageShowLive)
        .Field("cameraRender", &M::cameraRender)
        .Field("syncWrite", &M::syncWrite)
        .Field("syncRead", &M::syncRead);
    d.Operation("KickPlayer", &M::KickPlayer)
        .Operation("DisconectNetwork", &M::DisconectNetwork)
        .Operation("CancelRoom", &M::CancelRoom)
        .Operation("StartGame", &M::StartGame)
        .Operation("SyncAvatar", &M::SyncAvatar)
        .Operation("ResetRoom", &M::ResetRoom);
}

TB_COMPONENT(NetworkMagnager)

}  // namespace tb
