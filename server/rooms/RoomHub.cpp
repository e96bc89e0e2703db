/*
 * Keeps the clients, rooms and lobby of one server and relays messages between the members of a
 * room. Received charges a message to the sender's rate limits, decodes it and passes it to
 * Handle, which checks the sender's state, changes the rooms and answers through out_. Room
 * changes only mark the room list as dirty; Tick, which must be called regularly, pushes it to the
 * lobby, closes connections that sent no hello and refreshes the optional directory of other
 * servers' rooms. Time comes in as `now`, in seconds, and should not run backwards. Disconnected
 * destroys the client's record, so no reference to it may be used afterwards.
 */
#include "server/rooms/RoomHub.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tb::rooms {
namespace {

// Joins several lambdas into one object whose call operators overload each other, so std::visit
// picks the handler by message type. A message type without a matching handler fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// Refills by the time passed, up to burst, then takes the cost if it is covered. With a rate of
// 10, a burst of 20 and no tokens left, half a second brings 5, and a cost of 1 leaves 4. A
// refused cost takes nothing, and a cost above burst can never pass. A `now` that is not later
// than the last one adds nothing.
bool RoomHub::Bucket::Take(double now, double cost) {
    if (now > last) {
        tokens = std::min(burst, tokens + (now - last) * rate);
        last = now;
    }
    if (tokens < cost) return false;
    tokens -= cost;
    return true;
}

RoomHub::RoomHub(HubLimits limits, HubOutput& output, LogSink log)
    : limits_(std::move(limits)), out_(output), log_(std::move(log)) {
    if (!log_) log_ = [](std::string_view) {};
}

RoomHub::~RoomHub() = default;

std::string RoomHub::Describe(const Client& c) const {
    std::string s = "client " + std::to_string(c.id) + " (" + c.peer;
    if (c.room) s += ", actor " + std::to_string(c.actor) + " in room \"" + c.room->name + "\"";
    return s + ")";
}

// The three buckets start full, so a new client may send a burst at once. The client is in neither
// lobby nor room until its hello. awaitingHello_ grows in order of arrival, which lets Tick look
// at its front alone.
void RoomHub::Connected(ClientId client, std::string peer, double now) {
    Client& c = clients_[client];
    c.id = client;
    c.peer = std::move(peer);
    c.connectedAt = now;
    c.messages = {limits_.messageBurst, limits_.messagesPerSecond, limits_.messageBurst, now};
    c.streams = {limits_.streamBurst, limits_.streamsPerSecond, limits_.streamBurst, now};
    c.bytes = {limits_.byteBurst, limits_.bytesPerSecond, limits_.byteBurst, now};
    awaitingHello_.emplace_back(now, client);
}

// An unknown id is ignored, so a second call for the same client does no harm. The room is left
// first, because LeaveRoom still needs the record. An entry in awaitingHello_ may remain; Tick
// discards it.
void RoomHub::Disconnected(ClientId client) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    if (it->second.room) LeaveRoom(it->second);
    lobby_.erase(client);
    clients_.erase(it);
}

// Logs at most one line a second for each client and counts the rest. If one drop is logged and 49
// follow within the second, the next one after it reports "49 more". The message is discarded, but
// the connection stays open unless the caller closes it.
void RoomHub::Drop(Client& c, std::string_view what, const std::string& why, double now) {
    ++stats_.dropped;
    if (now - c.lastDropLog < 1) {
        ++c.dropsUnlogged;
        return;
    }
    std::string line = "rooms: " + Describe(c) + ": dropped " + std::string(what) + ": " + why;
    if (c.dropsUnlogged > 0)
        line += " (and " + std::to_string(c.dropsUnlogged) + " more since the last line)";
    c.dropsUnlogged = 0;
    c.lastDropLog = now;
    log_(line);
}

void RoomHub::Received(ClientId client, const uint8_t* data, size_t size, double now) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return;
    Client& c = it->second;
    ++stats_.received;
    // Bytes are counted before decoding, so that garbage costs its sender like anything else.
    if (!c.bytes.Take(now, static_cast<double>(size))) {
        Drop(c, "a message",
             "over the rate of " + std::to_string(static_cast<int>(limits_.bytesPerSecond)) +
                 " bytes a second",
             now);
        return;
    }
    std::string error;
    std::optional<ClientMessage> message = DecodeClientMessage(data, size, error);
    if (!message) {
        Drop(c, "a message of " + std::to_string(size) + " bytes", error, now);
        return;
    }
    // Streams draw on a bucket of their own, so frequent object updates do not use up the
    // allowance for joins, calls and other messages.
    bool stream = std::holds_alternative<client::Stream>(*message);
    Bucket& bucket = stream ? c.streams : c.messages;
    if (!bucket.Take(now, 1)) {
        Drop(c, MessageName(*message),
             "over the rate of " +
                 std::to_string(
                     static_cast<int>(stream ? limits_.streamsPerSecond : limits_.messagesPerSecond)) +
                 " a second",
             now);
        return;
    }
    // Drop comes first because its log line reads c, which is gone once Disconnected returns.
    if (!c.welcomed && !std::holds_alternative<client::Hello>(*message)) {
        Drop(c, MessageName(*message), "sent before the hello; the connection is closed", now);
        out_.Disconnect(client);
        Disconnected(client);
        return;
    }
    Handle(c, *message, now);
}

// Fills the shared scratch_ list, as SendToRoom and EnterLobby do, so recipients gathered there do
// not survive a call to any of them.
void RoomHub::Send(ClientId to, const ServerMessage& message) {
    scratch_.assign(1, to);
    out_.Send(scratch_, Encode(message), true);
}

// Leaves out the client `except`. SetOpen passes 0 to leave nobody out, which relies on no client
// having that id.
void RoomHub::SendToRoom(const Room& room, const ServerMessage& message, ClientId except, bool reliable) {
    scratch_.clear();
    for (const Member& m : room.members) {
        if (m.client != except) scratch_.push_back(m.client);
    }
    if (!scratch_.empty()) out_.Send(scratch_, Encode(message), reliable);
}

// Encodes the list once and reuses it until a change clears listCache_. It fills in four passes up
// to kMaxListedRooms: own joinable rooms, the others' joinable ones, then own and others' rooms
// that are closed or full. A remote room with the name of a local one is skipped, as Join would
// find the local room first.
std::vector<uint8_t> RoomHub::EncodedList() {
    if (listCache_.empty()) {
        server::RoomList list;
        const std::vector<DirectoryRoom> none;
        const std::vector<DirectoryRoom>& others = directory_ ? directory_->others() : none;
        auto joinable = [](const RoomListing& l) { return l.open && l.players < l.limit; };
        // Rooms a player can join come first, so that a long list still shows them; this server's
        // own before the others', which cost the joiner a second connection.
        for (uint64_t order : joinable_) {
            if (list.rooms.size() == kMaxListedRooms) break;
            const Room& r = *byOrder_.at(order);
            list.rooms.push_back({r.name, static_cast<int>(r.members.size()), r.limit, r.open});
        }
        for (const DirectoryRoom& d : others) {
            if (list.rooms.size() == kMaxListedRooms) break;
            if (joinable(d.listing) && !rooms_.count(d.listing.name)) list.rooms.push_back(d.listing);
        }
        for (const auto& [order, room] : byOrder_) {
            if (list.rooms.size() == kMaxListedRooms) break;
            if (room->joinable()) continue;
            list.rooms.push_back(
                {room->name, static_cast<int>(room->members.size()), room->limit, room->open});
        }
        for (const DirectoryRoom& d : others) {
            if (list.rooms.size() == kMaxListedRooms) break;
            if (!joinable(d.listing) && !rooms_.count(d.listing.name)) list.rooms.push_back(d.listing);
        }
        listCache_ = Encode(list);
    }
    return listCache_;
}

// Sends the list at once, since the next push from Tick comes only after a change.
void RoomHub::EnterLobby(Client& c) {
    lobby_.insert(c.id);
    scratch_.assign(1, c.id);
    out_.Send(scratch_, EncodedList(), true);
}

// The caller must read joinable() before changing the room and pass it in; otherwise the change
// goes unseen and joinable_ keeps a wrong entry. The cache is cleared at once, so a client
// entering the lobby gets the new state even before the next push.
void RoomHub::RoomChanged(Room& room, bool wasJoinable) {
    if (room.joinable() != wasJoinable) {
        if (room.joinable())
            joinable_.insert(room.order);
        else
            joinable_.erase(room.order);
    }
    listDirty_ = true;
    listCache_.clear();
}

// The caller makes sure that the client is in no room and that this one is joinable. Actor numbers
// count up and are not handed out again when a player leaves, so a newcomer cannot be mistaken for
// the owner of earlier objects. The member is added before the answer is built, so the actor list
// includes the joiner itself. Existing objects go along, as their creation was announced before
// this client came.
void RoomHub::JoinRoom(Client& c, Room& room) {
    bool was = room.joinable();
    lobby_.erase(c.id);
    c.room = &room;
    c.actor = room.nextActor++;
    if (room.members.empty()) room.master = c.actor;
    room.members.push_back({c.id, c.actor});
    RoomChanged(room, was);
    server::Joined joined;
    joined.name = room.name;
    joined.limit = room.limit;
    joined.open = room.open;
    joined.self = c.actor;
    joined.master = room.master;
    for (const Member& m : room.members) joined.actors.push_back(m.actor);
    for (const auto& [id, record] : room.objects) joined.objects.push_back(record);
    Send(c.id, joined);
    SendToRoom(room, server::PlayerJoined{c.actor}, c.id);
}

// c.room must be set. The client is left outside the lobby: the Leave handler puts it back there,
// while Disconnected is about to delete it.
void RoomHub::LeaveRoom(Client& c) {
    Room& room = *c.room;
    bool was = room.joinable();
    std::erase_if(room.members, [&](const Member& m) { return m.client == c.id; });
    // The leaver's objects go with it, on every client that stays.
    for (auto it = room.objects.begin(); it != room.objects.end();) {
        if (it->second.owner == c.actor) {
            SendToRoom(room, server::ObjectDestroyed{it->first}, c.id);
            it = room.objects.erase(it);
        } else {
            ++it;
        }
    }
    // Members stand in order of joining, so the role passes to the one who has been there longest:
    // if actors 1, 2 and 3 are present and master 1 leaves, 2 takes over. PlayerLeft carries the
    // result, so the clients need not work it out.
    if (room.master == c.actor) room.master = room.members.empty() ? 0 : room.members.front().actor;
    SendToRoom(room, server::PlayerLeft{c.actor, room.master}, c.id);
    // Cleared before RemoveRoom frees the room, which must not be touched after that call.
    c.room = nullptr;
    c.actor = 0;
    if (room.members.empty()) return RemoveRoom(room);
    RoomChanged(room, was);
}

// Takes the room out of both indexes before rooms_ frees it, as byOrder_ holds a plain pointer to
// it. Releasing the name lets any server claim it again.
void RoomHub::RemoveRoom(Room& room) {
    joinable_.erase(room.order);
    byOrder_.erase(room.order);
    listDirty_ = true;
    listCache_.clear();
    std::string name = room.name;  // the room goes with the entry
    if (directory_) directory_->Release(name);
    rooms_.erase(name);
}

// Each handler first checks that the client's state allows the request. Requests to enter a room
// get a failure answer, while misuse inside a room is dropped with a log line and no answer. A
// refused hello destroys c, so the caller must not use it afterwards.
void RoomHub::Handle(Client& c, ClientMessage& message, double now) {
    std::visit(
        Overloaded{
            [&](client::Hello& m) {
                if (c.welcomed) {
                    Drop(c, "hello", "a second hello", now);
                    return;
                }
                if (std::find(limits_.versions.begin(), limits_.versions.end(), m.version) ==
                    limits_.versions.end()) {
                    std::string served;
                    for (const std::string& v : limits_.versions) served += (served.empty() ? "" : ", ") + v;
                    std::string reason = "version \"" + m.version +
                                         "\" is not served here (this server serves " + served + ")";
                    log_("rooms: " + Describe(c) + ": refused: " + reason);
                    // Copied because Disconnected destroys c. The refusal is sent before the
                    // disconnect is asked for, so that the client can learn the reason.
                    ClientId id = c.id;
                    Send(id, server::Refused{reason});
                    out_.Disconnect(id);
                    Disconnected(id);
                    return;
                }
                c.welcomed = true;
                Send(c.id, server::Welcome{});
                EnterLobby(c);
            },
            [&](client::JoinRandom&) {
                if (c.room) {
                    Send(c.id, server::RandomJoinFailed{"already in room \"" + c.room->name + "\""});
                    return;
                }
                // A local room spares the client a new connection. Otherwise a redirect names the
                // first open remote room that has space; that listing may be one refresh old, and
                // the client stays in this lobby until it disconnects.
                if (!joinable_.empty()) return JoinRoom(c, *byOrder_.at(*joinable_.begin()));
                if (directory_) {
                    for (const DirectoryRoom& d : directory_->others()) {
                        if (d.listing.open && d.listing.players < d.listing.limit)
                            return Send(c.id, server::Redirect{d.address, d.listing.name});
                    }
                }
                Send(c.id, server::RandomJoinFailed{"no open room"});
            },
            [&](client::Create& m) {
                if (c.room) {
                    Send(c.id, server::CreateFailed{"already in room \"" + c.room->name + "\""});
                    return;
                }
                if (rooms_.size() >= limits_.maxRooms) {
                    log_("rooms: " + Describe(c) + ": create refused: the server holds its most rooms");
                    Send(c.id, server::CreateFailed{"the server is full, try again later"});
                    return;
                }
                // Used up even if the creation fails below, so automatic names can have gaps. It
                // is also the room's key in byOrder_ and joinable_.
                uint64_t order = nextOrder_++;
                std::string name = m.name;
                DirectoryRoom claim;
                claim.listing = {name, 1, m.limit, true};  // its creator joins at once
                claim.created = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
                // Not a pure test: when it returns false with a directory in use, the name has
                // normally just been claimed there. An unavailable directory counts as free, so
                // rooms can still be created while it is away.
                auto taken = [&](const std::string& n) {
                    if (rooms_.count(n)) return true;
                    if (!directory_) return false;
                    claim.listing.name = n;
                    return directory_->Claim(claim) == NameClaim::taken;
                };
                if (name.empty()) {
                    name = "room-" + std::to_string(order);
                    // Every server counts from 1: a name another server holds gets a mark more.
                    for (int tries = 0; taken(name); ++tries) {
                        // With order 7 the names tried are "room-7", "room-7+" and so on up to
                        // sixteen marks, seventeen names in all.
                        if (tries == 16) {
                            Send(c.id, server::CreateFailed{"no free room name, try again"});
                            return;
                        }
                        name += "+";
                    }
                } else if (taken(name)) {
                    Send(c.id, server::CreateFailed{"a room named \"" + name + "\" already exists"});
                    return;
                }
                auto room = std::make_unique<Room>();
                room->created = claim.created;
                room->name = name;
                room->order = order;
                room->limit = m.limit;
                // Taken before the pointer moves into rooms_. The Room itself stays where it is on
                // the heap, so byOrder_ and each member's c.room can point to it.
                Room& r = *room;
                rooms_.emplace(name, std::move(room));
                byOrder_.emplace(order, &r);
                joinable_.insert(order);
                Send(c.id, server::Created{});
                JoinRoom(c, r);
            },
            [&](client::Join& m) {
                if (c.room) {
                    Send(c.id, server::JoinFailed{"already in room \"" + c.room->name + "\""});
                    return;
                }
                auto it = rooms_.find(m.name);
                std::optional<DirectoryRoom> remote;
                // The directory is asked only when no local room has the name, which saves a Redis
                // round trip for local joins. If it finds nothing, the answer below is the same as
                // for an unknown name.
                if (it == rooms_.end() && directory_) remote = directory_->Lookup(m.name);
                if (remote) {
                    const RoomListing& l = remote->listing;
                    if (!l.open)
                        Send(c.id, server::JoinFailed{"room \"" + m.name + "\" is closed"});
                    else if (l.players >= l.limit)
                        Send(c.id, server::JoinFailed{"room \"" + m.name + "\" is full"});
                    else
                        Send(c.id, server::Redirect{remote->address, m.name});
                } else if (it == rooms_.end()) {
                    Send(c.id, server::JoinFailed{"no room named \"" + m.name + "\""});
                } else if (!it->second->open) {
                    Send(c.id, server::JoinFailed{"room \"" + m.name + "\" is closed"});
                } else if (!it->second->joinable()) {
                    // The room is known to be open here, so not joinable can only mean full.
                    Send(c.id, server::JoinFailed{"room \"" + m.name + "\" is full"});
                } else {
                    JoinRoom(c, *it->second);
                }
            },
            [&](client::Leave&) {
                // A leave that crossed the room's end (a kick, the other player leaving) is normal.
                if (!c.room) return;
                LeaveRoom(c);
                Send(c.id, server::Left{});
                EnterLobby(c);
            },
            [&](client::SetOpen& m) {
                if (!c.room) return Drop(c, "set open", "not in a room", now);
                if (c.room->master != c.actor) return Drop(c, "set open", "only the room's master may", now);
                Room& room = *c.room;
                // Setting the value it already has sends nothing and does not mark the list as
                // dirty.
                if (room.open == m.open) return;
                bool was = room.joinable();
                room.open = m.open;
                RoomChanged(room, was);
                SendToRoom(room, server::RoomOpen{m.open}, 0);
            },
            [&](client::Call& m) {
                if (!c.room) return Drop(c, "call \"" + m.method + "\"", "not in a room", now);
                Room& room = *c.room;
                server::Call relayed{c.actor, m.object, std::move(m.method), std::move(m.argument)};
                scratch_.clear();
                for (const Member& member : room.members) {
                    // With `all` the sender receives its own call too, and with `master` it does
                    // so if it is the master. An empty result, such as `others` in a room of one,
                    // is counted but not sent.
                    bool to = m.target == CallTarget::all ||
                              (m.target == CallTarget::others && member.client != c.id) ||
                              (m.target == CallTarget::master && member.actor == room.master);
                    if (to) scratch_.push_back(member.client);
                }
                ++stats_.relayedCalls;
                if (!scratch_.empty()) out_.Send(scratch_, Encode(relayed), true);
            },
            [&](client::Instantiate& m) {
                std::string what = "creation of \"" + m.templateName + "\"";
                if (!c.room) return Drop(c, what, "not in a room", now);
                Room& room = *c.room;
                // Ids are divided among the actors, so two clients can create objects at the same
                // time without agreeing on numbers. The first id of each block, a multiple of
                // kObjectIdsPerActor, is refused as well.
                if (ActorOfObject(m.object) != c.actor || m.object % kObjectIdsPerActor == 0)
                    return Drop(c, what,
                                "object id " + std::to_string(m.object) + " is not among the sender's", now);
                if (room.objects.count(m.object))
                    return Drop(c, what, "object id " + std::to_string(m.object) + " is in use", now);
                size_t owned = 0;
                for (const auto& [id, record] : room.objects) owned += record.owner == c.actor;
                if (owned >= kMaxObjectsPerActor)
                    return Drop(c, what, "the sender already has " + std::to_string(owned) + " objects", now);
                ObjectRecord record{m.object, c.actor, std::move(m.templateName), m.pose};
                // Stored for players who join later. The record keeps the pose given at creation,
                // as Stream does not update it, so a late joiner learns the current one from the
                // owner's next frames.
                room.objects.emplace(m.object, record);
                SendToRoom(room, server::ObjectCreated{std::move(record)}, c.id);
            },
            [&](client::Stream& m) {
                if (!c.room) return Drop(c, "stream", "not in a room", now);
                Room& room = *c.room;
                auto it = room.objects.find(m.object);
                if (it == room.objects.end())
                    return Drop(c, "stream", "no object " + std::to_string(m.object) + " in the room", now);
                if (it->second.owner != c.actor)
                    return Drop(c, "stream",
                                "object " + std::to_string(m.object) + " belongs to actor " +
                                    std::to_string(it->second.owner),
                                now);
                ++stats_.relayedStreams;
                // Sent as unreliable and not kept, unlike the other room messages; a lost frame is
                // made up for by a later one.
                SendToRoom(room, server::Stream{c.actor, m.object, std::move(m.frame)}, c.id, false);
            },
        },
        message);
}

// Needs directory_, which Tick checks. Closed and full rooms are published too, because other
// servers list them and answer joins by name from these entries. A true result means the others'
// rooms changed; local changes were marked by RoomChanged already.
void RoomHub::PublishRooms(double now) {
    std::vector<DirectoryRoom> own;
    own.reserve(byOrder_.size());
    for (const auto& [order, room] : byOrder_) {
        DirectoryRoom& d = own.emplace_back();
        d.listing = {room->name, static_cast<int>(room->members.size()), room->limit, room->open};
        d.created = room->created;
    }
    if (directory_->Refresh(now, own)) {
        listDirty_ = true;
        listCache_.clear();
    }
}

void RoomHub::Tick(double now) {
    // The oldest connection is in front, so the loop ends at the first one still within its time.
    // Entries of clients that left or said hello are simply discarded here.
    while (!awaitingHello_.empty() && now - awaitingHello_.front().first > limits_.helloTimeoutSeconds) {
        ClientId id = awaitingHello_.front().second;
        awaitingHello_.pop_front();
        auto it = clients_.find(id);
        if (it == clients_.end() || it->second.welcomed) continue;
        log_("rooms: " + Describe(it->second) + ": no hello within " +
             std::to_string(static_cast<int>(limits_.helloTimeoutSeconds)) + " s; the connection is closed");
        out_.Disconnect(id);
        Disconnected(id);
    }
    // Runs before the push, so that changes it brings from other servers go out in the same turn.
    if (directory_ && directory_->Due(now)) PublishRooms(now);
    // Many changes within one interval make a single push. The flag is cleared even when the lobby
    // is empty, since whoever enters later gets the list from EnterLobby.
    if (listDirty_ && now - lastListPush_ >= limits_.listIntervalSeconds) {
        listDirty_ = false;
        lastListPush_ = now;
        if (!lobby_.empty()) {
            std::vector<ClientId> to(lobby_.begin(), lobby_.end());
            out_.Send(to, EncodedList(), true);
        }
    }
}

}  // namespace tb::rooms
