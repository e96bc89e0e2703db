#pragma once
// The room service as the game sees it: a connection with an application version, a lobby with
// its room list, rooms joined at random, by name or created, remote calls by method name on an
// object's channel, networked objects made from templates, and value streams per object.
//
// Requests return at once; their answers and everything the room sends arrive as RoomEvents, in
// the order the server sent them, handed to the listeners by Poll, which the game calls once a
// frame on the main thread (RoomSystem does it in the input phase). The state read by connection(),
// room(), IsMaster(), roomList() and objects() changes only in Poll (and in the request that
// causes it, for Instantiate), just before the event that tells of it.
//
// One service serves the process (Current): the ENet client unless a test installs its double.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/rooms/RoomProtocol.h"

namespace tb {

enum class RoomConnection { disconnected, connecting, inLobby, inRoom };
enum class RoomTarget { others, master, all };

using RoomArgument = rooms::Argument;
RoomArgument TextArgument(std::string text);
RoomArgument BytesArgument(std::vector<uint8_t> bytes);

using RoomListEntry = rooms::RoomListing;

struct RoomInfo {
    std::string name;
    int limit = 0;
    bool open = true;
    int self = 0;             // this client's actor number in the room
    int master = 0;           // the master's actor number
    std::vector<int> actors;  // in joining order, self included

    int playerCount() const { return static_cast<int>(actors.size()); }
};

struct NetworkedObject {
    int id = 0;
    int owner = 0;  // the actor that made it; its streams and its life are the owner's
    std::string templateName;
    Vec3 position;
    Quat rotation;

    // The name of the scene copy, as every copy of a template is named.
    std::string CloneName() const { return templateName + "(Clone)"; }
};

enum class RoomEventType {
    connected,        // the service took the version; the client is in the lobby
    roomListUpdated,  // roomList() changed
    createdRoom,      // this client's create succeeded (joinedRoom follows)
    joinedRoom,
    leftRoom,         // this client left; it is in the lobby again
    playerEntered,    // actor
    otherLeft,        // actor; room.master, already in room(): the master after the leaver went
    masterChanged,    // actor: the new master (after otherLeft, when the master was the leaver)
    roomOpenChanged,  // room.open
    disconnected,     // reason
    randomJoinFailed,
    createFailed,
    joinFailed,       // reason
    call,             // actor (the sender, as the server knows it), objectId, method, argument
    objectCreated,    // object; a new copy, or one that already existed when this client joined
    objectDestroyed,  // object; its owner left, or this client left the room or the service
};

const char* RoomEventName(RoomEventType type);

struct RoomEvent {
    RoomEventType type = RoomEventType::connected;
    std::string reason;
    int actor = 0;
    int objectId = 0;
    std::string method;
    RoomArgument argument;
    NetworkedObject object;
    RoomInfo room;                     // joinedRoom
    std::vector<RoomListEntry> rooms;  // roomListUpdated
};

class RoomService {
public:
    static constexpr const char* kDefaultAddress = "127.0.0.1:5055";
    static constexpr const char* kAppVersion = "v1.0";
    // The most stream values an object sends a second.
    static constexpr int kStreamsPerSecond = 10;

    virtual ~RoomService() = default;

    // "host:port". Connecting while connected does nothing.
    virtual void Connect(const std::string& address, const std::string& appVersion) = 0;
    // Leaves the room and the service; disconnected follows.
    virtual void Disconnect() = 0;
    // Each returns false (and sends nothing) when the client is not where the request makes sense:
    // the three joins need the lobby, leaving needs a room.
    virtual bool JoinRandomRoom() = 0;
    // An empty name lets the service name the room.
    virtual bool CreateRoom(const std::string& name, int maxPlayers) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0;
    // The master's switch; the service refuses it from anyone else.
    virtual void SetRoomOpen(bool open) = 0;
    // A remote call on the channel of objectId (a scene channel, 1..999, or a networked object).
    virtual void Call(int objectId, const std::string& method, RoomTarget target,
                      RoomArgument argument = {}) = 0;
    // Makes a networked object: objectCreated is delivered here at once, and the room's other
    // clients receive it before any call this client sends afterwards. 0 when not in a room.
    virtual int Instantiate(const std::string& templateName, Vec3 position, Quat rotation) = 0;
    // Puts a value into the stream of an object this client owns; the newest value wins and at most
    // kStreamsPerSecond go out a second, unreliably.
    virtual void WriteStream(int objectId, std::vector<uint8_t> value) = 0;
    // Takes the newest value that arrived on an object's stream since the last take.
    bool ReadStream(int objectId, std::vector<uint8_t>& value);
    // Round trip to the service in milliseconds; 0 when not connected.
    virtual int PingMilliseconds() const = 0;
    // Delivers what has arrived; the main thread calls it once a frame.
    virtual void Poll() = 0;

    RoomConnection connection() const { return connection_; }
    bool IsConnected() const {
        return connection_ == RoomConnection::inLobby || connection_ == RoomConnection::inRoom;
    }
    bool InLobby() const { return connection_ == RoomConnection::inLobby; }
    bool InRoom() const { return connection_ == RoomConnection::inRoom; }
    bool IsMaster() const { return InRoom() && room_.self == room_.master; }
    // Empty when not in a room.
    const RoomInfo& room() const { return room_; }
    const std::vector<RoomListEntry>& roomList() const { return roomList_; }
    const std::map<int, NetworkedObject>& objects() const { return objects_; }

    using Listener = std::function<void(const RoomEvent&)>;
    // Listeners run in the order they subscribed; one may unsubscribe itself while it runs.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    static RoomService& Current();
    // Replaces the process's service (tests install their double); null puts back the ENet client.
    static void Install(std::unique_ptr<RoomService> service);

protected:
    // Brings the state up to date with the event, then hands it to every listener. Leaving a
    // room or the service first destroys the room's objects, one objectDestroyed each.
    void Deliver(RoomEvent event);
    void SetConnecting() { connection_ = RoomConnection::connecting; }
    // A value that arrived on a known object's stream; a newer one replaces it.
    void StoreStream(int objectId, std::vector<uint8_t> value);
    // The next free id for this client's networked objects, 0 when it has all it may have.
    int NextObjectId();

private:
    void Dispatch(const RoomEvent& event);
    void DestroyAllObjects();

    RoomConnection connection_ = RoomConnection::disconnected;
    RoomInfo room_;
    std::vector<RoomListEntry> roomList_;
    std::map<int, NetworkedObject> objects_;
    std::map<int, std::vector<uint8_t>> incoming_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    int nextObject_ = 1;
};

}  // namespace tb
