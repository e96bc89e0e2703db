#pragma once
// The room server's rules, apart from the network: the lobby, the rooms and every check on what a
// client sends. The transport (RoomServer) hands it connections, packets and departures, and it
// answers through HubOutput; so the fuzz test and the unit tests drive exactly the code that
// serves real clients.
//
// Everything a client sends is decoded strictly, counted against its rates (messages, stream
// frames and bytes a second, each a token bucket), and checked against the client's place: a
// call, a creation or a stream only inside a room and only to that room's members, a stream only
// for an object the sender owns, the room's open switch only from its master. Every relayed
// message carries the sender's actor number as the server knows it; a client message has no
// field for it. A message that fails is dropped with a log line (at most one a second per client,
// with a count of the ones passed over) and nothing else changes.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rooms/RoomProtocol.h"

namespace tb::rooms {

using ClientId = uint64_t;
using LogSink = std::function<void(std::string_view line)>;

struct HubLimits {
    std::vector<std::string> versions{"v1.0"};
    // A connection that has not said hello by then is dropped.
    double helloTimeoutSeconds = 5;
    // Per client. A race sends two 10-a-second streams and a few calls a second at most.
    double messagesPerSecond = 60;
    double messageBurst = 120;
    double streamsPerSecond = 25;
    double streamBurst = 15;
    double bytesPerSecond = 128 * 1024;
    double byteBurst = 256 * 1024;
    size_t maxRooms = 20000;
    // The lobby's list goes out at most this often while it changes.
    double listIntervalSeconds = 0.5;
};

struct HubStats {
    uint64_t received = 0;
    uint64_t dropped = 0;
    uint64_t relayedCalls = 0;
    uint64_t relayedStreams = 0;
};

// A room as the shared lobby knows it. `created` (milliseconds since the epoch) orders the rooms of
// all servers for a random join, oldest first.
struct DirectoryRoom {
    RoomListing listing;
    int64_t created = 0;
    std::string address;  // the room server that holds it; empty for this server's own
};

enum class NameClaim { claimed, taken, unavailable };

// The lobby shared with other room servers. The hub asks it before it takes a name and when a
// join finds nothing here; everything else stays local. Every call may block briefly (it talks
// to the store), so the hub calls Refresh only when Due says so.
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    // Takes the name for this server unless another holds it; unavailable when the store is away,
    // and the hub then serves the name locally.
    virtual NameClaim Claim(const DirectoryRoom& room) = 0;
    virtual void Release(const std::string& name) = 0;
    // Another server's room of that name, as the store has it now.
    virtual std::optional<DirectoryRoom> Lookup(const std::string& name) = 0;
    virtual bool Due(double now) const = 0;
    // Publishes this server's rooms and reads the others'; true when the others' changed.
    virtual bool Refresh(double now, const std::vector<DirectoryRoom>& own) = 0;
    // The other servers' rooms, oldest first.
    virtual const std::vector<DirectoryRoom>& others() const = 0;
};

class HubOutput {
public:
    virtual ~HubOutput() = default;
    // One encoded message to every client listed: reliable and ordered, or on the stream channel.
    virtual void Send(const std::vector<ClientId>& to, const std::vector<uint8_t>& bytes, bool reliable) = 0;
    // Ends the connection once what was sent to it has gone.
    virtual void Disconnect(ClientId client) = 0;
};

class RoomHub {
public:
    RoomHub(HubLimits limits, HubOutput& output, LogSink log);
    ~RoomHub();
    RoomHub(const RoomHub&) = delete;
    RoomHub& operator=(const RoomHub&) = delete;

    // `peer` names the client in log lines ("127.0.0.1:50312").
    void Connected(ClientId client, std::string peer, double now);
    void Received(ClientId client, const uint8_t* data, size_t size, double now);
    // The client is gone (it said goodbye, or stopped answering): it leaves its room.
    void Disconnected(ClientId client);
    // Hello time-outs and the lobby's list.
    void Tick(double now);
    // Shares the lobby with other servers through it; null serves alone. It outlives the hub.
    void SetDirectory(RoomDirectory* directory) { directory_ = directory; }

    size_t clientCount() const { return clients_.size(); }
    size_t roomCount() const { return rooms_.size(); }
    const HubStats& stats() const { return stats_; }

private:
    struct Bucket {
        double tokens = 0;
        double rate = 0;
        double burst = 0;
        double last = 0;
        bool Take(double now, double cost);
    };
    struct Room;
    struct Client {
        ClientId id = 0;
        std::string peer;
        bool welcomed = false;
        double connectedAt = 0;
        Room* room = nullptr;
        uint32_t actor = 0;
        Bucket messages, streams, bytes;
        double lastDropLog = -1e9;
        uint64_t dropsUnlogged = 0;
    };
    struct Member {
        ClientId client = 0;
        uint32_t actor = 0;
    };
    struct Room {
        std::string name;
        uint64_t order = 0;
        int64_t created = 0;
        int limit = 2;
        bool open = true;
        uint32_t nextActor = 1;
        uint32_t master = 0;
        std::vector<Member> members;  // joining order
        std::map<uint32_t, ObjectRecord> objects;
        // A room that has numbered kMaxActor joiners takes no more: their object ids would overflow.
        bool joinable() const {
            return open && static_cast<int>(members.size()) < limit && nextActor <= kMaxActor;
        }
    };

    void Handle(Client& c, ClientMessage& message, double now);
    void Drop(Client& c, std::string_view what, const std::string& why, double now);
    void Send(ClientId to, const ServerMessage& message);
    void SendToRoom(const Room& room, const ServerMessage& message, ClientId except, bool reliable = true);
    void EnterLobby(Client& c);
    void JoinRoom(Client& c, Room& room);
    void LeaveRoom(Client& c);
    void RoomChanged(Room& room, bool wasJoinable);
    std::vector<uint8_t> EncodedList();
    std::string Describe(const Client& c) const;
    void RemoveRoom(Room& room);
    void PublishRooms(double now);

    HubLimits limits_;
    RoomDirectory* directory_ = nullptr;
    HubOutput& out_;
    LogSink log_;
    HubStats stats_;
    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    std::map<uint64_t, Room*> byOrder_;
    std::set<uint64_t> joinable_;  // orders of open rooms with a free place, oldest first
    std::unordered_set<ClientId> lobby_;
    uint64_t nextOrder_ = 1;
    bool listDirty_ = true;
    double lastListPush_ = -1e9;
    std::vector<uint8_t> listCache_;
    std::vector<ClientId> scratch_;
    std::deque<std::pair<double, ClientId>> awaitingHello_;  // in connection order
};

}  // namespace tb::rooms
