/*
 * Talks to the room service over ENet, turning requests into messages and server messages into
 * events for the state keeping behind Deliver. Poll drives it all: it sends due stream values,
 * services the socket, and hands decoded messages to Handle. A connection starts with Hello, and
 * the Welcome that answers it opens the lobby. A join may be redirected to another server: Follow
 * moves there and asks for the room, and Return goes back to the first server if that fails.
 * requestPending_ allows one room request at a time, and redirect_ remembers the move until the
 * join succeeds or fails.
 */
#include "platform/rooms/RoomClient.h"

#include <enet/enet.h>

#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace tb {
namespace {

using namespace rooms;

// Joins the call operators of several lambdas in one object, so that std::visit picks the one for
// the message type. A message type without a lambda fails to compile in Handle.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the template arguments be deduced from the lambdas, whose types cannot be written out.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A value put into a stream goes out when this much has passed since the object's last one: a
// little under a tenth of a second, so that a writer that fills the stream every 0.1 s of frames
// is not held back a whole frame each time.
constexpr auto kStreamSpacing = std::chrono::milliseconds(90);

// ENet is set up once for the process, however many clients are created and from whichever
// threads.
void InitializeEnet() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

bool ParseAddress(const std::string& text, ENetAddress& address, std::string& error) {
    size_t colon = text.rfind(':');
    std::string port = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The length and digit tests come before stoul, which would throw on text that is no number.
    // Five digits can still be too large, so 99999 fails at the last test.
    if (colon == 0 || port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoul(port) > 65535) {
        error = "\"" + text + "\" is not host:port";
        return false;
    }
    std::string host = text.substr(0, colon);
    // A literal IP is tried first; only other text goes to the name lookup, which can block the
    // caller.
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 &&
        enet_address_set_host(&address, host.c_str()) != 0) {
        error = "unknown host \"" + host + "\"";
        return false;
    }
    address.port = static_cast<enet_uint16>(std::stoul(port));
    return true;
}

// Also builds events that need nothing but a type, such as connected and leftRoom, with an empty
// reason.
RoomEvent Failure(RoomEventType type, std::string reason) {
    RoomEvent e;
    e.type = type;
    e.reason = std::move(reason);
    return e;
}

// The rotation is read as x, y, z, w, the order in which Instantiate writes it.
NetworkedObject FromRecord(const ObjectRecord& r) {
    NetworkedObject o;
    o.id = static_cast<int>(r.object);
    o.owner = static_cast<int>(r.owner);
    o.templateName = r.templateName;
    o.position = {r.pose.position[0], r.pose.position[1], r.pose.position[2]};
    o.rotation = {r.pose.rotation[0], r.pose.rotation[1], r.pose.rotation[2], r.pose.rotation[3]};
    return o;
}

}  // namespace

RoomClient::RoomClient() : RoomClient(Settings{}) {}

RoomClient::RoomClient(Settings settings) : settings_(settings) { InitializeEnet(); }

// Tells the server at once if connected, and delivers no event. The peer belongs to the host and
// goes with it.
RoomClient::~RoomClient() {
    if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(peer_, 0);
    if (host_) enet_host_destroy(host_);
}

// Drops the connection without a goodbye and without an event; callers see to both. peer_ points
// into the host, so it must be cleared together with it.
void RoomClient::Close() {
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    requestPending_ = false;
    redirect_ = {};
    outgoing_.clear();
}

// Starts a connection attempt; true means only that it is under way, and Poll learns the outcome.
// host_ must be null on entry, or the earlier host would leak. If connecting fails, host_ stays
// set, and the callers' Return or Lost destroys it.
bool RoomClient::Open(const std::string& address, std::string& error) {
    ENetAddress target{};
    if (!ParseAddress(address, target, error)) return false;
    // No address to listen on and a single peer make this a client; the zeros set no bandwidth
    // limit.
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot open a socket for the room service at " + address;
        return false;
    }
    // ENet refuses packets above this size, so it has to fit the largest server message.
    host_->maximumPacketSize = kMaxServerPacketBytes;
    peer_ = enet_host_connect(host_, &target, kChannelCount, 0);
    if (!peer_) {
        error = "cannot connect to the room service at " + address;
        return false;
    }
    auto timeout = static_cast<enet_uint32>(settings_.timeoutMilliseconds);
    // Equal minimum and maximum give one fixed time after which unanswered reliable data ends the
    // connection; the 0 keeps ENet's default retry limit.
    enet_peer_timeout(peer_, 0, timeout, timeout);
    return true;
}

void RoomClient::FailJoin(std::string reason) {
    // Read before redirect_ is reset. A redirected random join is asked again by name, so its
    // JoinFailed must still reach the game as randomJoinFailed.
    bool random = redirect_.active ? redirect_.random : randomPending_;
    redirect_ = {};
    requestPending_ = false;
    // Delivered last, with the request already cleared, so a listener can ask for another room
    // from inside the event.
    Deliver(Failure(random ? RoomEventType::randomJoinFailed : RoomEventType::joinFailed, std::move(reason)));
}

// Goes back to the server that sent the redirect. The failure is kept, not delivered: the game
// hears of it at that server's Welcome, when it can send a new request. Until then requestPending_
// stays set and holds other requests off.
void RoomClient::Return(const std::string& reason) {
    Log::Warning("rooms: " + reason + "; back to " + redirect_.origin);
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    address_ = redirect_.origin;
    // A refusal by the room server must not be blamed on the server being returned to.
    refusal_.clear();
    // With this set, a further disconnect counts as a lost connection in Poll rather than starting
    // another return.
    redirect_.returning = true;
    redirect_.failure = reason;
    std::string error;
    // With the first server out of reach too, the game gets disconnected instead of a failed join.
    if (!Open(address_, error)) Lost(error);
}

void RoomClient::Follow(const server::Redirect& m) {
    // Only a join waits for one, and one hop is enough: the server named holds the room itself.
    if (!requestPending_ || !InLobby() || redirect_.active) {
        Log::Warning("rooms: skipped a redirect to " + m.address + " from the room service at " + address_ +
                     ": no join of this client awaits one");
        // A second redirect in one join ends that join, so two servers cannot pass the client back
        // and forth.
        if (redirect_.active) FailJoin("room \"" + m.room + "\" is no longer where the lobby placed it");
        return;
    }
    ENetAddress check{};
    std::string error;
    // Tested before the present connection is given up, so a bad address costs the join but not
    // the lobby. Open parses it again.
    if (!ParseAddress(m.address, check, error)) {
        Log::Warning("rooms: skipped a redirect from the room service at " + address_ + ": " + error);
        return FailJoin("room \"" + m.room + "\" is on a server that cannot be reached");
    }
    bool random = randomPending_;
    // A copy, since address_ is overwritten below and Return needs the old value.
    std::string from = address_;
    // No event is delivered for this, so to the game the client stays in the lobby during the
    // move.
    if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    address_ = m.address;
    refusal_.clear();
    // Set before Open, because Return reads the origin from it when opening fails.
    redirect_ = {true, random, m.room, from, false, ""};
    if (!Open(m.address, error)) return Return(error);
    Log::Info("rooms: room \"" + m.room + "\" is held by the room server at " + m.address +
              "; moving there from " + from);
}

void RoomClient::Lost(const std::string& reason) {
    Log::Warning("rooms: " + reason);
    // Closed before the event, so that a listener may call Connect at once; with host_ still set
    // that call would be ignored.
    Close();
    Deliver(Failure(RoomEventType::disconnected, reason));
}

// Does nothing while a host exists, whether connected or still trying; Disconnect has to come
// first.
void RoomClient::Connect(const std::string& address, const std::string& appVersion) {
    if (host_) return;
    address_ = address;
    version_ = appVersion;
    refusal_.clear();
    std::string error;
    if (!Open(address, error)) {
        // Open's own messages that begin with "cannot" stand as they are. Others get a lead, as
        // in: cannot connect to the room service: unknown host "x".
        if (error.rfind("cannot", 0) != 0) error = "cannot connect to the room service: " + error;
        return Lost(error);
    }
    // Connecting lasts until the server's Welcome, not just until ENet's connection stands.
    SetConnecting();
}

void RoomClient::Disconnect() {
    if (!host_) return;
    if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(peer_, 0);
    Close();
    Deliver(Failure(RoomEventType::disconnected, "disconnected by the game"));
}

// Unlike Disconnect it sends no notice, so the server has to find out by its own timeout.
void RoomClient::Abandon() {
    if (!host_) return;
    Close();
    Deliver(Failure(RoomEventType::disconnected, "abandoned without a goodbye"));
}

// True means the message was queued; it leaves when Poll next services or flushes the host.
bool RoomClient::SendMessage(const ClientMessage& message, bool reliable) {
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return false;
    std::vector<uint8_t> bytes = Encode(message);
    // ENet copies the bytes, so `bytes` may go at the end of the function. The unreliable flag
    // lets a large stream value be split without being sent reliably, as ENet would otherwise do.
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (!packet) return false;
    if (enet_peer_send(peer_, reliable ? kChannelReliable : kChannelStream, packet) != 0) {
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool RoomClient::JoinRandomRoom() {
    if (!InLobby() || requestPending_) return false;
    // Pending only if the message was queued, so a failed send does not block the next request.
    requestPending_ = SendMessage(client::JoinRandom{});
    // Remembered so that FailJoin can choose the kind of failure to report.
    randomPending_ = requestPending_;
    return requestPending_;
}

bool RoomClient::CreateRoom(const std::string& name, int maxPlayers) {
    if (!InLobby() || requestPending_) return false;
    std::string why;
    // An empty name is allowed here and sent as it is; any other must pass the name rules.
    if (!name.empty() && !IsValidName(name, why)) {
        Log::Warning("rooms: room name \"" + name + "\" refused: " + why);
        return false;
    }
    // Both limits are themselves allowed. Refusing here gives the caller false at once instead of
    // a later createFailed.
    if (maxPlayers < kMinRoomPlayers || maxPlayers > kMaxRoomPlayers) {
        Log::Warning("rooms: a room of " + std::to_string(maxPlayers) + " players refused: a room holds " +
                     std::to_string(kMinRoomPlayers) + " to " + std::to_string(kMaxRoomPlayers));
        return false;
    }
    requestPending_ = SendMessage(client::Create{name, maxPlayers});
    randomPending_ = false;
    return requestPending_;
}

bool RoomClient::JoinRoom(const std::string& name) {
    if (!InLobby() || requestPending_) return false;
    std::string why;
    if (!IsValidName(name, why)) {
        Log::Warning("rooms: room name \"" + name + "\" refused: " + why);
        return false;
    }
    requestPending_ = SendMessage(client::Join{name});
    randomPending_ = false;
    return requestPending_;
}

// The client counts as in the room until the server's Left arrives.
bool RoomClient::LeaveRoom() {
    if (!InRoom()) return false;
    return SendMessage(client::Leave{});
}

// The local room changes only with the server's RoomOpen message. Outside a room the request is
// dropped without a log line.
void RoomClient::SetRoomOpen(bool open) {
    if (InRoom()) SendMessage(client::SetOpen{open});
}

// Checks the call before sending and logs why it is dropped, since the caller gets no return
// value. Nothing is delivered locally: call events come only from server messages.
void RoomClient::Call(int objectId, const std::string& method, RoomTarget target, RoomArgument argument) {
    if (!InRoom()) {
        Log::Warning("rooms: call \"" + method + "\" not sent: not in a room");
        return;
    }
    std::string why;
    if (!IsValidName(method, why)) {
        Log::Error("rooms: call not sent: method name " + why);
        return;
    }
    if (argument.size() > kMaxCallArgumentBytes) {
        Log::Error("rooms: call \"" + method + "\" not sent: an argument of " +
                   std::to_string(argument.size()) + " bytes, the limit is " +
                   std::to_string(kMaxCallArgumentBytes));
        return;
    }
    client::Call call;
    call.object = static_cast<uint32_t>(objectId);
    call.method = method;
    // Relies on RoomTarget and CallTarget listing the same values in the same order; a change to
    // one needs the same change to the other.
    call.target = static_cast<CallTarget>(target);
    call.argument = std::move(argument);
    SendMessage(call);
}

int RoomClient::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
    if (!InRoom()) return 0;
    std::string why;
    if (!IsValidName(templateName, why)) {
        Log::Error("rooms: no networked copy: template name " + why);
        return 0;
    }
    // Drawn after the other checks, so a bad template name does not use up an id.
    int id = NextObjectId();
    if (id == 0) {
        Log::Error("rooms: no networked copy of \"" + templateName + "\": this client has " +
                   std::to_string(kMaxObjectsPerActor) + " already");
        return 0;
    }
    client::Instantiate message;
    message.object = static_cast<uint32_t>(id);
    message.templateName = templateName;
    message.pose = {{position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z, rotation.w}};
    // Sent before the local event: if it cannot be queued, no object appears here that the others
    // would lack.
    if (!SendMessage(message)) return 0;
    RoomEvent created;
    created.type = RoomEventType::objectCreated;
    created.object = {id, room().self, templateName, position, rotation};
    // The client does not wait for the server to confirm its own object. Listeners run before the
    // caller receives the id.
    Deliver(std::move(created));
    return id;
}

// Stores the value for FlushStreams instead of sending it. A value written before the last one
// went out replaces it, so others get the newest state and not a backlog. Only the owner of a
// known object may write.
void RoomClient::WriteStream(int objectId, std::vector<uint8_t> value) {
    auto it = objects().find(objectId);
    if (it == objects().end() || it->second.owner != room().self) {
        Log::Warning("rooms: stream of object " + std::to_string(objectId) + " not sent: not this client's");
        return;
    }
    if (value.size() > kMaxStreamFrameBytes) {
        Log::Error("rooms: stream of object " + std::to_string(objectId) + " not sent: a value of " +
                   std::to_string(value.size()) + " bytes, the limit is " +
                   std::to_string(kMaxStreamFrameBytes));
        return;
    }
    Outgoing& out = outgoing_[objectId];
    out.value = std::move(value);
    out.pending = true;
}

// Sends each object's waiting value once the spacing has passed. After a send at 0 ms, writes at
// 50 and 80 ms lead to one message with the second value, at the first Poll from 90 ms on.
void RoomClient::FlushStreams() {
    Clock::time_point now = Clock::now();
    for (auto it = outgoing_.begin(); it != outgoing_.end();) {
        if (!objects().count(it->first)) {
            // The object is gone, so its waiting value goes too. erase gives the next entry, which
            // is why the loop header does not advance.
            it = outgoing_.erase(it);
            continue;
        }
        Outgoing& out = it->second;
        if (out.pending && now - out.lastSent >= kStreamSpacing) {
            client::Stream stream;
            stream.object = static_cast<uint32_t>(it->first);
            stream.frame = std::move(out.value);
            // The result is not looked at: a value that could not be sent is dropped, and the next
            // write takes its place.
            SendMessage(stream, false);
            // A moved-from vector has no promised content, so it is emptied explicitly.
            out.value.clear();
            out.pending = false;
            out.lastSent = now;
        }
        ++it;
    }
}

// ENet's running average of the round trip, not a fresh measurement.
int RoomClient::PingMilliseconds() const {
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return 0;
    return static_cast<int>(peer_->roundTripTime);
}

// Has to be called regularly: messages are received and stream values sent only here. Events are
// delivered from inside this call.
void RoomClient::Poll() {
    if (!host_) return;
    FlushStreams();
    ENetEvent event;
    // host_ is tested on every turn because handling a message may close it, or replace it during
    // a redirect; the loop then goes on with the new host. The 0 means it does not wait for
    // traffic.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Sent to every server reached, including after a redirect or a return; what its
                // Welcome means is decided in Handle.
                SendMessage(client::Hello{version_});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::string error;
                std::optional<ServerMessage> message =
                    DecodeServerMessage(event.packet->data, event.packet->dataLength, error);
                // Freed before the message is handled, so a decoded message must not point into
                // the packet's bytes.
                enet_packet_destroy(event.packet);
                if (!message) {
                    Log::Warning("rooms: skipped a bad message from the room service at " + address_ + ": " +
                                 error);
                    break;
                }
                Handle(*message);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // A connection lost on the way to the room server only fails the join, so the
                // client goes back. Once joined, redirect_ is clear and a drop counts as a lost
                // connection.
                if (redirect_.active && !redirect_.returning) {
                    Return(!refusal_.empty() ? "the room server at " + address_ + " refused: " + refusal_
                                             : "could not reach the room server at " + address_ +
                                                   " that holds room \"" + redirect_.room + "\"");
                    break;
                }
                // A refusal explains the drop best, so it comes first. Otherwise the state tells a
                // server that was not reached from one that was lost.
                std::string reason = !refusal_.empty() ? "the room service refused: " + refusal_
                                     : connection() == RoomConnection::connecting
                                         ? "could not reach the room service at " + address_
                                         : "lost the connection to the room service at " + address_;
                Lost(reason);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Sends at once what listeners queued during this call, instead of at the next Poll. They may
    // also have closed the host.
    if (host_) enet_host_flush(host_);
}

// Turns each server message into events, or into a step of a redirect. The message is not const
// because strings and buffers are moved out of it. Room messages that arrive when the client is in
// no room are ignored.
void RoomClient::Handle(ServerMessage& message) {
    std::visit(Overloaded{
                   [&](server::Welcome&) {
                       // Tested before `active`, which is still set on the way back. Only now is
                       // the kept failure reported.
                       if (redirect_.returning) {
                           FailJoin(redirect_.failure);
                       } else if (redirect_.active) {
                           // Asked by name even if the game wanted a random room, since the
                           // redirect names the room to enter.
                           if (!SendMessage(client::Join{redirect_.room}))
                               FailJoin("could not ask the room server at " + address_ + " for the room");
                       } else if (connection() == RoomConnection::connecting) {
                           // During a move the state is not connecting, so the game does not get a
                           // second connected event.
                           Deliver(Failure(RoomEventType::connected, ""));
                       }
                   },
                   [&](server::Redirect& m) { Follow(m); },
                   [&](server::Refused& m) { refusal_ = m.reason.empty() ? "no reason given" : m.reason; },
                   [&](server::RoomList& m) {
                       RoomEvent e;
                       e.type = RoomEventType::roomListUpdated;
                       e.rooms = std::move(m.rooms);
                       Deliver(std::move(e));
                   },
                   [&](server::Created&) { Deliver(Failure(RoomEventType::createdRoom, "")); },
                   [&](server::Joined& m) {
                       // Created leaves the request pending; of the success messages, this one
                       // ends it.
                       requestPending_ = false;
                       redirect_ = {};
                       RoomEvent e;
                       e.type = RoomEventType::joinedRoom;
                       e.room.name = m.name;
                       e.room.limit = m.limit;
                       e.room.open = m.open;
                       e.room.self = static_cast<int>(m.self);
                       e.room.master = static_cast<int>(m.master);
                       for (uint32_t a : m.actors) e.room.actors.push_back(static_cast<int>(a));
                       Deliver(std::move(e));
                       // Objects already in the room follow as events of their own, after
                       // joinedRoom, so the room is known before its objects.
                       for (const ObjectRecord& r : m.objects) {
                           RoomEvent o;
                           o.type = RoomEventType::objectCreated;
                           o.object = FromRecord(r);
                           Deliver(std::move(o));
                       }
                   },
                   [&](server::CreateFailed& m) {
                       requestPending_ = false;
                       Deliver(Failure(RoomEventType::createFailed, m.reason));
                   },
                   [&](server::JoinFailed& m) { FailJoin(m.reason); },
                   [&](server::RandomJoinFailed& m) {
                       // Answers a random join that was not redirected; a redirected one fails
                       // through JoinFailed.
                       requestPending_ = false;
                       Deliver(Failure(RoomEventType::randomJoinFailed, m.reason));
                   },
                   [&](server::Left&) {
                       // Waiting stream values belong to objects of the room just left.
                       outgoing_.clear();
                       if (InRoom()) Deliver(Failure(RoomEventType::leftRoom, ""));
                   },
                   [&](server::PlayerJoined& m) {
                       if (!InRoom()) return;
                       RoomEvent e;
                       e.type = RoomEventType::playerEntered;
                       e.actor = static_cast<int>(m.actor);
                       Deliver(std::move(e));
                   },
                   [&](server::PlayerLeft& m) {
                       if (!InRoom()) return;
                       // Taken before otherLeft is delivered, because that event brings the new
                       // master with it.
                       int before = room().master;
                       RoomEvent e;
                       e.type = RoomEventType::otherLeft;
                       e.actor = static_cast<int>(m.actor);
                       e.room.master = static_cast<int>(m.master);
                       Deliver(std::move(e));
                       // Asked again, since a listener may have disconnected during otherLeft.
                       if (InRoom() && static_cast<int>(m.master) != before) {
                           RoomEvent changed;
                           changed.type = RoomEventType::masterChanged;
                           changed.actor = static_cast<int>(m.master);
                           Deliver(std::move(changed));
                       }
                   },
                   [&](server::RoomOpen& m) {
                       if (!InRoom()) return;
                       RoomEvent e;
                       e.type = RoomEventType::roomOpenChanged;
                       e.room.open = m.open;
                       Deliver(std::move(e));
                   },
                   [&](server::Call& m) {
                       if (!InRoom()) return;
                       RoomEvent e;
                       e.type = RoomEventType::call;
                       e.actor = static_cast<int>(m.sender);
                       e.objectId = static_cast<int>(m.object);
                       e.method = std::move(m.method);
                       e.argument = std::move(m.argument);
                       Deliver(std::move(e));
                   },
                   [&](server::ObjectCreated& m) {
                       if (!InRoom()) return;
                       RoomEvent e;
                       e.type = RoomEventType::objectCreated;
                       e.object = FromRecord(m.record);
                       Deliver(std::move(e));
                   },
                   [&](server::ObjectDestroyed& m) {
                       if (!InRoom()) return;
                       RoomEvent e;
                       e.type = RoomEventType::objectDestroyed;
                       e.objectId = static_cast<int>(m.object);
                       Deliver(std::move(e));
                   },
                   [&](server::Stream& m) {
                       if (!InRoom()) return;
                       auto it = objects().find(static_cast<int>(m.object));
                       // Streams travel on another channel than object messages, so a value can
                       // arrive before its object is known or after it is gone. Such values are
                       // dropped, as are those from an actor who is not the owner: a value for an
                       // object of actor 1 sent by actor 2 is ignored.
                       if (it == objects().end() || it->second.owner != static_cast<int>(m.sender)) return;
                       StoreStream(static_cast<int>(m.object), std::move(m.frame));
                   },
               },
               message);
}

}  // namespace tb
