/*
 * Keeps the client's picture of the room service and tells listeners of the events that change it.
 * Events enter through Deliver, which updates the connection, room, room list or objects first and
 * then calls Dispatch, so a listener that queries the service sees the state after the event.
 * Stream values take another path: StoreStream keeps the latest per known object and ReadStream
 * takes it out, with no event. NextObjectId relies on the room and objects that Deliver maintains.
 * Slot holds the process's one instance behind Current and Install.
 */
#include "platform/rooms/RoomService.h"

#include <algorithm>
#include <utility>

#include "platform/rooms/RoomClient.h"

namespace tb {

RoomArgument TextArgument(std::string text) {
    RoomArgument a;
    a.kind = RoomArgument::Kind::text;
    a.text = std::move(text);
    return a;
}

RoomArgument BytesArgument(std::vector<uint8_t> bytes) {
    RoomArgument a;
    a.kind = RoomArgument::Kind::bytes;
    a.bytes = std::move(bytes);
    return a;
}

const char* RoomEventName(RoomEventType type) {
    switch (type) {
        case RoomEventType::connected:
            return "connected";
        case RoomEventType::roomListUpdated:
            return "roomListUpdated";
        case RoomEventType::createdRoom:
            return "createdRoom";
        case RoomEventType::joinedRoom:
            return "joinedRoom";
        case RoomEventType::leftRoom:
            return "leftRoom";
        case RoomEventType::playerEntered:
            return "playerEntered";
        case RoomEventType::otherLeft:
            return "otherLeft";
        case RoomEventType::masterChanged:
            return "masterChanged";
        case RoomEventType::roomOpenChanged:
            return "roomOpenChanged";
        case RoomEventType::disconnected:
            return "disconnected";
        case RoomEventType::randomJoinFailed:
            return "randomJoinFailed";
        case RoomEventType::createFailed:
            return "createFailed";
        case RoomEventType::joinFailed:
            return "joinFailed";
        case RoomEventType::call:
            return "call";
        case RoomEventType::objectCreated:
            return "objectCreated";
        case RoomEventType::objectDestroyed:
            return "objectDestroyed";
    }
    return "?";
}

// Moves the value out and drops the entry, so a second call returns false until StoreStream puts
// in a new one; on false, value is left as it was.
bool RoomService::ReadStream(int objectId, std::vector<uint8_t>& value) {
    auto it = incoming_.find(objectId);
    if (it == incoming_.end()) return false;
    value = std::move(it->second);
    incoming_.erase(it);
    return true;
}

void RoomService::StoreStream(int objectId, std::vector<uint8_t> value) {
    if (!objects_.count(objectId)) return;  // a frame that overtook its object's creation, or outlived it
    incoming_[objectId] = std::move(value);
}

// Ids run from self * 1000 + 1 to self * 1000 + 999: actor 3 gets 3001 to 3999, and after 999 the
// counter wraps to 999 % 999 + 1 = 1. Ids still in objects_ are skipped. The id is not reserved;
// it counts as taken once objectCreated has gone through Deliver.
int RoomService::NextObjectId() {
    if (!InRoom() || room_.self <= 0) return 0;
    int owned = 0;
    for (const auto& [id, o] : objects_) owned += o.owner == room_.self;
    if (owned >= static_cast<int>(rooms::kMaxObjectsPerActor)) return 0;
    const int base = room_.self * static_cast<int>(rooms::kObjectIdsPerActor);
    for (int tries = 0; tries < static_cast<int>(rooms::kObjectIdsPerActor); ++tries) {
        int n = nextObject_;
        nextObject_ = nextObject_ % (static_cast<int>(rooms::kObjectIdsPerActor) - 1) + 1;
        if (!objects_.count(base + n)) return base + n;
    }
    return 0;
}

int RoomService::Subscribe(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

// Only empties the entry, since erasing it here would shift the indices a running Dispatch walks
// by.
void RoomService::Unsubscribe(int id) {
    for (auto& [key, listener] : listeners_) {
        if (key == id) listener = nullptr;  // removed after the current dispatch
    }
}

void RoomService::Dispatch(const RoomEvent& event) {
    // A listener may subscribe or unsubscribe while it runs: walk by index over a fixed count.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        if (listeners_[i].second) {
            // The copy keeps the callable alive while it runs: unsubscribing itself empties the
            // stored one, and a Subscribe may reallocate the vector.
            Listener copy = listeners_[i].second;
            copy(event);
        }
    }
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
}

void RoomService::DestroyAllObjects() {
    // Starts from begin() each round because a listener may change objects_ during Dispatch; the
    // object is erased first, so objects() no longer shows it.
    while (!objects_.empty()) {
        RoomEvent gone;
        gone.type = RoomEventType::objectDestroyed;
        gone.object = objects_.begin()->second;
        gone.objectId = gone.object.id;
        objects_.erase(objects_.begin());
        Dispatch(gone);
    }
    incoming_.clear();
}

void RoomService::Deliver(RoomEvent event) {
    switch (event.type) {
        case RoomEventType::connected:
            connection_ = RoomConnection::inLobby;
            break;
        case RoomEventType::roomListUpdated:
            roomList_ = event.rooms;
            break;
        case RoomEventType::joinedRoom:
            connection_ = RoomConnection::inRoom;
            room_ = event.room;
            nextObject_ = 1;
            break;
        case RoomEventType::leftRoom:
            // Runs before the state is reset, so the objectDestroyed listeners still see the old
            // room() and the final event finds no objects left.
            DestroyAllObjects();
            connection_ = RoomConnection::inLobby;
            room_ = {};
            break;
        case RoomEventType::disconnected:
            DestroyAllObjects();
            connection_ = RoomConnection::disconnected;
            room_ = {};
            roomList_.clear();
            break;
        case RoomEventType::playerEntered:
            if (std::find(room_.actors.begin(), room_.actors.end(), event.actor) == room_.actors.end())
                room_.actors.push_back(event.actor);
            break;
        case RoomEventType::otherLeft:
            std::erase(room_.actors, event.actor);
            // A master of 0 means the event names none, and the known one is kept.
            if (event.room.master) room_.master = event.room.master;
            break;
        case RoomEventType::masterChanged:
            room_.master = event.actor;
            break;
        case RoomEventType::roomOpenChanged:
            room_.open = event.room.open;
            break;
        case RoomEventType::objectCreated:
            event.objectId = event.object.id;
            objects_[event.object.id] = event.object;
            break;
        case RoomEventType::objectDestroyed: {
            auto it = objects_.find(event.objectId);
            // An unknown id ends here without reaching the listeners, so a repeated destroy is
            // told once.
            if (it == objects_.end()) return;
            event.object = it->second;
            objects_.erase(it);
            // Otherwise an unread value could be read later under a reused id.
            incoming_.erase(event.objectId);
            break;
        }
        case RoomEventType::createdRoom:
        case RoomEventType::randomJoinFailed:
        case RoomEventType::createFailed:
        case RoomEventType::joinFailed:
        case RoomEventType::call:
            break;
    }
    Dispatch(event);
}

namespace {
std::unique_ptr<RoomService>& Slot() {
    static std::unique_ptr<RoomService> service;
    return service;
}
}  // namespace

RoomService& RoomService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<RoomClient>();
    return *slot;
}

// Destroys the previous service, so whoever holds a reference from Current must be gone first;
// RoomSystem's destructor still calls Unsubscribe on it.
void RoomService::Install(std::unique_ptr<RoomService> service) { Slot() = std::move(service); }

}  // namespace tb
