/*
 * Stands in for a room service by logging requests and letting its owner play the server's part.
 * Each overridden request appends a line to calls_, and the answers are mostly just whether the
 * present state would allow it. The Fire functions build a RoomEvent and pass it to Deliver, so
 * the connection and room state change there and not when a request is made. Instantiate and
 * Disconnect are the requests that deliver an event themselves.
 */
#include "platform/rooms/ManualRoomService.h"

#include <utility>

namespace tb {
namespace {
const char* TargetName(RoomTarget target) {
    switch (target) {
        case RoomTarget::others:
            return "others";
        case RoomTarget::master:
            return "master";
        case RoomTarget::all:
            return "all";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new target is not handled above.
    return "?";
}
}  // namespace

// Goes no further than connecting; the lobby needs FireConnected. A repeated call is logged but
// leaves the state alone.
void ManualRoomService::Connect(const std::string& address, const std::string& appVersion) {
    calls_.push_back("Connect " + address + " " + appVersion);
    if (connection() == RoomConnection::disconnected) SetConnecting();
}

// The request is logged even when already disconnected, but then no second event follows.
void ManualRoomService::Disconnect() {
    calls_.push_back("Disconnect");
    if (connection() != RoomConnection::disconnected)
        FireFailure(RoomEventType::disconnected, "disconnected by the game");
}

// No pending request is tracked, so two calls in a row in the lobby both return true, where
// RoomClient refuses the second.
bool ManualRoomService::JoinRandomRoom() {
    calls_.push_back("JoinRandomRoom");
    return InLobby();
}

// The quotes keep an empty name visible in the log. Name and player count are not checked here.
bool ManualRoomService::CreateRoom(const std::string& name, int maxPlayers) {
    calls_.push_back("CreateRoom \"" + name + "\" " + std::to_string(maxPlayers));
    return InLobby();
}

bool ManualRoomService::JoinRoom(const std::string& name) {
    calls_.push_back("JoinRoom \"" + name + "\"");
    return InLobby();
}

// The room is left only when FireLeft delivers the event.
bool ManualRoomService::LeaveRoom() {
    calls_.push_back("LeaveRoom");
    return InRoom();
}

void ManualRoomService::SetRoomOpen(bool open) {
    calls_.push_back(std::string("SetRoomOpen ") + (open ? "true" : "false"));
}

// The log line omits the argument; tests that need it read sentCalls_, which ClearCalls does not
// empty.
void ManualRoomService::Call(int objectId, const std::string& method, RoomTarget target,
                             RoomArgument argument) {
    calls_.push_back("Call " + std::to_string(objectId) + " " + method + " " + TargetName(target));
    sentCalls_.push_back({objectId, method, target, std::move(argument)});
}

int ManualRoomService::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
    // Taken before logging so that the line can show the id. When none is available the request is
    // logged with 0 and no object appears.
    int id = NextObjectId();
    calls_.push_back("Instantiate " + templateName + " " + std::to_string(id));
    if (id == 0) return 0;
    RoomEvent created;
    created.type = RoomEventType::objectCreated;
    created.object = {id, room().self, templateName, position, rotation};
    // Listeners hear of the object before the caller has its id.
    Deliver(std::move(created));
    return id;
}

// Keeps the newest value per object, without an ownership check. It does not reach the stream
// store that PushStream fills.
void ManualRoomService::WriteStream(int objectId, std::vector<uint8_t> value) {
    calls_.push_back("WriteStream " + std::to_string(objectId));
    written_[objectId] = std::move(value);
}

// Moves the value out and forgets it, so a second take returns false until the next write. On
// false `value` is untouched.
bool ManualRoomService::TakeWritten(int objectId, std::vector<uint8_t>& value) {
    auto it = written_.find(objectId);
    if (it == written_.end()) return false;
    value = std::move(it->second);
    written_.erase(it);
    return true;
}

// Serves the events without a helper of their own, such as roomOpenChanged.
void ManualRoomService::Fire(RoomEvent event) { Deliver(std::move(event)); }

void ManualRoomService::FireConnected() {
    RoomEvent e;
    e.type = RoomEventType::connected;
    Deliver(std::move(e));
}

void ManualRoomService::FireRoomList(std::vector<RoomListEntry> rooms) {
    RoomEvent e;
    e.type = RoomEventType::roomListUpdated;
    e.rooms = std::move(rooms);
    Deliver(std::move(e));
}

// `actors` is passed on as given: self is not added when the list lacks it.
void ManualRoomService::FireJoined(const std::string& name, int limit, int self, int master,
                                   std::vector<int> actors) {
    RoomEvent e;
    e.type = RoomEventType::joinedRoom;
    e.room.name = name;
    e.room.limit = limit;
    e.room.self = self;
    e.room.master = master;
    e.room.actors = std::move(actors);
    Deliver(std::move(e));
}

void ManualRoomService::FireFailure(RoomEventType type, const std::string& reason) {
    RoomEvent e;
    e.type = type;
    e.reason = reason;
    Deliver(std::move(e));
}

void ManualRoomService::FireCall(int sender, int objectId, const std::string& method, RoomArgument argument) {
    RoomEvent e;
    e.type = RoomEventType::call;
    e.actor = sender;
    e.objectId = objectId;
    e.method = method;
    e.argument = std::move(argument);
    Deliver(std::move(e));
}

void ManualRoomService::FirePlayerEntered(int actor) {
    RoomEvent e;
    e.type = RoomEventType::playerEntered;
    e.actor = actor;
    Deliver(std::move(e));
}

void ManualRoomService::FireOtherLeft(int actor, int newMaster) {
    // Read before delivering, because the event carries the new master into the kept state. If
    // master 1 leaves and 2 takes over, otherLeft is followed by masterChanged with actor 2; if 3
    // leaves and 1 stays master, only otherLeft is sent.
    int before = room().master;
    RoomEvent e;
    e.type = RoomEventType::otherLeft;
    e.actor = actor;
    e.room.master = newMaster;
    Deliver(std::move(e));
    // A listener may have left the room while handling otherLeft, so the state is asked again.
    if (InRoom() && newMaster != before) {
        RoomEvent changed;
        changed.type = RoomEventType::masterChanged;
        changed.actor = newMaster;
        Deliver(std::move(changed));
    }
}

void ManualRoomService::FireLeft() {
    RoomEvent e;
    e.type = RoomEventType::leftRoom;
    Deliver(std::move(e));
}

// The pose keeps the defaults of RoomEvent.
void ManualRoomService::FireObjectCreated(int id, int owner, const std::string& templateName) {
    RoomEvent e;
    e.type = RoomEventType::objectCreated;
    e.object.id = id;
    e.object.owner = owner;
    e.object.templateName = templateName;
    Deliver(std::move(e));
}

// The id travels in objectId here, while a created object carries it in object.id.
void ManualRoomService::FireObjectDestroyed(int id) {
    RoomEvent e;
    e.type = RoomEventType::objectDestroyed;
    e.objectId = id;
    Deliver(std::move(e));
}

}  // namespace tb
