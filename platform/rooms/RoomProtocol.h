#pragma once
// The room service's wire format, shared by the game's client and the room server. One message is
// one ENet packet: a type byte, then its fields, little-endian; texts are a 16-bit length and
// UTF-8 bytes, byte arrays a 32-bit length and the bytes. Control messages, calls and networked
// creations travel on the reliable ordered channel, so a creation and the calls sent after it by
// the same client arrive in that order; stream frames travel on the unreliable sequenced channel,
// where a late frame is dropped in favour of a newer one.
//
// Decoding is strict: a message with a length past its end, bytes left over, a name out of
// bounds or an unknown type is rejected whole with the reason, never partly applied. A client
// message never carries a sender: the server stamps the sender on everything it relays.
//
// Plain C++ with no library, so that the server and the fuzz test use exactly this code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tb::rooms {

inline constexpr uint8_t kChannelReliable = 0;
inline constexpr uint8_t kChannelStream = 1;
inline constexpr uint8_t kChannelCount = 2;

inline constexpr size_t kMaxVersionBytes = 32;
inline constexpr size_t kMaxNameBytes = 64;  // room, template and method names
inline constexpr size_t kMaxReasonBytes = 200;
inline constexpr size_t kMaxAddressBytes = 255;  // "host:port"
inline constexpr size_t kMaxCallArgumentBytes = 16 * 1024;
inline constexpr size_t kMaxStreamFrameBytes = 4 * 1024;
// The largest client message: a call with the longest name and argument.
inline constexpr size_t kMaxClientPacketBytes = kMaxCallArgumentBytes + kMaxNameBytes + 32;
// Server messages may be longer (a room list, a late joiner's objects).
inline constexpr size_t kMaxServerPacketBytes = 64 * 1024;
inline constexpr int kMinRoomPlayers = 2;
inline constexpr int kMaxRoomPlayers = 16;
inline constexpr size_t kMaxListedRooms = 100;
// Object ids: 1..999 are the scene's own channels; a networked object of actor a has an id
// a * kObjectIdsPerActor + n, n in 1..999, chosen by its creator so that it can be used at once.
inline constexpr uint32_t kObjectIdsPerActor = 1000;
// Small enough that every object id fits the game's int.
inline constexpr uint32_t kMaxActor = 2'000'000;
inline constexpr size_t kMaxObjectsPerActor = 16;

enum class CallTarget : uint8_t { others = 0, master = 1, all = 2 };

struct Argument {
    enum class Kind : uint8_t { none = 0, text = 1, bytes = 2 };
    Kind kind = Kind::none;
    std::string text;
    std::vector<uint8_t> bytes;

    size_t size() const { return kind == Kind::text ? text.size() : bytes.size(); }
};

struct Pose {
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};  // x, y, z, w
};

// Client to server.
namespace client {
struct Hello {
    std::string version;
};
struct JoinRandom {};
struct Create {
    std::string name;  // empty: the server names the room
    int limit = 2;
};
struct Join {
    std::string name;
};
struct Leave {};
struct SetOpen {
    bool open = true;
};
struct Call {
    uint32_t object = 0;
    std::string method;
    CallTarget target = CallTarget::others;
    Argument argument;
};
struct Instantiate {
    uint32_t object = 0;
    std::string templateName;
    Pose pose;
};
struct Stream {
    uint32_t object = 0;
    std::vector<uint8_t> frame;
};
}  // namespace client

using ClientMessage =
    std::variant<client::Hello, client::JoinRandom, client::Create, client::Join, client::Leave,
                 client::SetOpen, client::Call, client::Instantiate, client::Stream>;

struct RoomListing {
    std::string name;
    int players = 0;
    int limit = 0;
    bool open = true;
};

struct ObjectRecord {
    uint32_t object = 0;
    uint32_t owner = 0;
    std::string templateName;
    Pose pose;
};

// Server to client.
namespace server {
struct Welcome {};
struct Refused {
    std::string reason;
};
struct RoomList {
    std::vector<RoomListing> rooms;
};
struct Created {};
struct Joined {
    std::string name;
    int limit = 0;
    bool open = true;
    uint32_t self = 0;
    uint32_t master = 0;
    std::vector<uint32_t> actors;  // in joining order, self included
    std::vector<ObjectRecord> objects;
};
struct CreateFailed {
    std::string reason;
};
struct JoinFailed {
    std::string reason;
};
struct RandomJoinFailed {
    std::string reason;
};
struct Left {};
struct PlayerJoined {
    uint32_t actor = 0;
};
struct PlayerLeft {
    uint32_t actor = 0;
    uint32_t master = 0;  // the master after this player left
};
struct RoomOpen {
    bool open = true;
};
struct Call {
    uint32_t sender = 0;
    uint32_t object = 0;
    std::string method;
    Argument argument;
};
struct ObjectCreated {
    ObjectRecord record;
};
struct ObjectDestroyed {
    uint32_t object = 0;
};
struct Stream {
    uint32_t sender = 0;
    uint32_t object = 0;
    std::vector<uint8_t> frame;
};
// The answer to a join when the room is held by another room server of the same lobby: the client
// connects to `address` ("host:port"), says hello and joins `room` there.
struct Redirect {
    std::string address;
    std::string room;
};
}  // namespace server

using ServerMessage =
    std::variant<server::Welcome, server::Refused, server::RoomList, server::Created, server::Joined,
                 server::CreateFailed, server::JoinFailed, server::RandomJoinFailed, server::Left,
                 server::PlayerJoined, server::PlayerLeft, server::RoomOpen, server::Call,
                 server::ObjectCreated, server::ObjectDestroyed, server::Stream, server::Redirect>;

std::vector<uint8_t> Encode(const ClientMessage& message);
std::vector<uint8_t> Encode(const ServerMessage& message);
// Nothing and a reason ("call: method name of 70 bytes, the limit is 64") when the bytes are not
// one well-formed message within the limits above.
std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size, std::string& error);
std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size, std::string& error);

// The message's name for log lines ("call", "stream").
const char* MessageName(const ClientMessage& message);
// A name the service accepts: 1..kMaxNameBytes bytes of UTF-8 with no control characters.
bool IsValidName(std::string_view name, std::string& error);

inline uint32_t ActorOfObject(uint32_t object) { return object / kObjectIdsPerActor; }

}  // namespace tb::rooms
