/*
 * Connects RoomHub to the network. Service takes events from one ENet host and passes connections,
 * packets and departures to the hub, which answers through Send and Disconnect on the same thread.
 * A client is known by a number, held as the key in peers_ and in the ENet peer's data pointer;
 * the two are set and cleared together, and a null pointer marks a peer the hub no longer knows.
 * Start has to succeed before Service does anything, and Service does nothing again after Kill.
 */
#include "server/rooms/RoomServer.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <variant>
#include <vector>

namespace tb::rooms {
namespace {

// The server's constructor and the probe both come through here, so ENet is set up once per
// process even if two threads arrive together.
void InitializeEnet() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

std::string PeerName(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

// The data pointer holds the number itself and is never followed. Null stands for no client, which
// is why numbering starts at 1.
ClientId IdOf(const ENetPeer* peer) { return static_cast<ClientId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

// Splits at the last colon, so "::1:5055" gives host "::1" and port 5055. The outputs host and
// port are written only on success.
bool ParseListenAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        error = "\"" + text + "\" is not host:port";
        return false;
    }
    std::string digits = text.substr(colon + 1);
    // At most five digits, and nothing but digits, means stoul below cannot throw or overflow;
    // "+80" is refused here.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        error = "\"" + digits + "\" in \"" + text + "\" is not a port number";
        return false;
    }
    unsigned long value = std::stoul(digits);
    // 99999 passes the digit check and stops here. Port 0 is accepted and lets the system choose.
    if (value > 65535) {
        error = "port " + digits + " in \"" + text + "\" is above 65535";
        return false;
    }
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(value);
    return true;
}

// Acts as a small client: connects, says hello and waits for a welcome or a refusal. It blocks the
// caller; the time allowed starts only after the host name has been resolved.
bool ProbeRoomServer(const std::string& host, uint16_t port, const std::string& version,
                     int timeoutMilliseconds, std::string& answer) {
    InitializeEnet();
    answer = "no answer";
    ENetAddress address{};
    // A numeric address is tried first, which needs no name lookup.
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 &&
        enet_address_set_host(&address, host.c_str()) != 0) {
        answer = "unknown host";
        return false;
    }
    address.port = port;
    ENetHost* client = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!client) return false;
    // This only queues the request; the handshake runs inside enet_host_service below.
    ENetPeer* peer = enet_host_connect(client, &address, kChannelCount, 0);
    bool welcomed = false, done = !peer;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!done && std::chrono::steady_clock::now() < end) {
        ENetEvent event;
        // Waiting in slices of 10 ms lets the loop look at the deadline even when nothing arrives.
        if (enet_host_service(client, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            std::vector<uint8_t> hello = Encode(ClientMessage{client::Hello{version}});
            enet_peer_send(peer, kChannelReliable,
                           enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // The packet belongs to the receiver, so it is decoded first and then freed. Messages
            // other than a welcome or refusal are passed over and the wait goes on.
            std::string error;
            auto message = DecodeServerMessage(event.packet->data, event.packet->dataLength, error);
            enet_packet_destroy(event.packet);
            if (message && std::holds_alternative<server::Welcome>(*message)) {
                welcomed = done = true;
                answer = "welcomed";
            } else if (message && std::holds_alternative<server::Refused>(*message)) {
                done = true;
                answer = "refused: " + std::get<server::Refused>(*message).reason;
            }
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            done = true;
        }
    }
    // Tells the server at once, so it need not hold the place until its time-out. After a
    // disconnect event the state no longer matches and this is skipped.
    if (peer && peer->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(client);
    return welcomed;
}

// An empty log is replaced by one that does nothing, so log_ can be called without a check.
// Members are built in the order the class declares them, so config_ and log_ are ready when hub_
// takes them.
RoomServer::RoomServer(ServerConfig config, LogSink log)
    : config_(std::move(config)),
      log_(log ? std::move(log) : LogSink([](std::string_view) {})),
      hub_(config_.limits, *this, log_) {
    InitializeEnet();
}

// The peers live inside the host, so the goodbyes must go out before it is destroyed.
RoomServer::~RoomServer() {
    if (host_) {
        for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
        enet_host_destroy(host_);
    }
}

// A steady clock keeps time-outs and rates unaffected when the system time is set. Only
// differences between two readings mean anything.
double RoomServer::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The socket is bound before the presence starts, because the address it publishes needs the real
// port.
bool RoomServer::Start(std::string& error) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config_.host.c_str()) != 0 &&
        enet_address_set_host(&address, config_.host.c_str()) != 0) {
        error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port) + ": unknown host";
        return false;
    }
    address.port = config_.port;
    host_ = enet_host_create(&address, config_.maxClients, kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port) +
                ": the address is in use or not this machine's";
        return false;
    }
    // ENet refuses far larger packets itself, silently, before reassembling them; up to this size
    // the decoder sees them and logs what was wrong.
    host_->maximumPacketSize = 4 * kMaxClientPacketBytes;
    // Limits what one peer can have received but not yet delivered, here two packets of the
    // largest size allowed above.
    host_->maximumWaitingData = 8 * kMaxClientPacketBytes;
    // Hundreds of races send tens of thousands of datagrams a second; the default buffers of a
    // quarter megabyte overflow in a burst, and the kernel drops what does not fit.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    ENetAddress bound{};
    // With port 0 configured, only the socket knows which port it was given.
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    log_("rooms: listening on " + config_.host + ":" + std::to_string(port_));
    if (!config_.presence.url.empty()) {
        PresenceConfig presence = config_.presence;
        // The class name is needed because the local variable address hides the method.
        if (presence.address.empty()) presence.address = RoomServer::address();
        presence_ = std::make_unique<Presence>(presence, log_);
        if (!presence_->Start(error)) {
            // A failed presence takes the socket down too, leaving host_ null so that Service and
            // the destructor skip it.
            error = "--presence: " + error;
            presence_.reset();
            enet_host_destroy(host_);
            host_ = nullptr;
            return false;
        }
        hub_.SetDirectory(presence_.get());
    }
    return true;
}

std::string RoomServer::address() const { return config_.host + ":" + std::to_string(port_); }

// Destroying the host sends no goodbyes. The pointers in peers_ die with it, so the map is emptied
// as well.
void RoomServer::Kill() {
    if (presence_) presence_->Abandon();
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peers_.clear();
}

void RoomServer::Send(const std::vector<ClientId>& to, const std::vector<uint8_t>& bytes, bool reliable) {
    // ENet would send an unreliable packet too big for one datagram reliably; the fragment flag
    // keeps large stream frames unreliable.
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    if (!packet) return;
    // All receivers share one packet, whose references ENet counts and which it frees after the
    // last. Clients without a peer are skipped.
    for (ClientId id : to) {
        auto it = peers_.find(id);
        if (it != peers_.end())
            enet_peer_send(it->second, reliable ? kChannelReliable : kChannelStream, packet);
    }
    // No peer took the packet, so ENet will never free it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// Messages already queued, such as a refusal, still go out before the connection ends. With the
// data pointer cleared, the later disconnect event is not reported to the hub.
void RoomServer::Disconnect(ClientId client) {
    auto it = peers_.find(client);
    if (it == peers_.end()) return;
    enet_peer_disconnect_later(it->second, 0);
    // The hub has forgotten the client; whatever else it sends is not read.
    it->second->data = nullptr;
    peers_.erase(it);
}

void RoomServer::Service(int waitMilliseconds) {
    if (!host_) return;
    ENetEvent event;
    // Waits for the first event only; enet_host_check_events below takes the others already queued
    // without waiting.
    int got = enet_host_service(host_, &event, static_cast<enet_uint32>(waitMilliseconds));
    double now = Now();
    bool handled = got > 0;
    while (got > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                ClientId id = nextClient_++;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                // The 0 keeps ENet's own retry limit. Equal minimum and maximum make the time-out
                // the same whatever the peer's round trip.
                enet_peer_timeout(event.peer, 0, static_cast<enet_uint32>(config_.timeoutMilliseconds),
                                  static_cast<enet_uint32>(config_.timeoutMilliseconds));
                // Stream frames are unreliable and the newest wins anyway: ENet's habit of dropping a
                // share of them whenever the round trip grows would only lose pictures.
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                // Entered before the hub hears of the client, so that anything it sends from
                // Connected finds the peer.
                peers_[id] = event.peer;
                hub_.Connected(id, PeerName(event.peer->address), now);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                if (event.peer->data)
                    hub_.Received(IdOf(event.peer), event.packet->data, event.packet->dataLength, now);
                // Freed whether or not the hub read it; the bytes given to Received are valid only
                // during that call.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer->data) {
                    ClientId id = IdOf(event.peer);
                    // A goodbye carries 0; ENet's own time-out carries nothing else, so both read alike.
                    log_("rooms: client " + std::to_string(id) + " (" + PeerName(event.peer->address) +
                         ") disconnected or timed out");
                    // Removed first, so nothing the hub sends while the client leaves its room is
                    // addressed to the dead peer.
                    peers_.erase(id);
                    event.peer->data = nullptr;
                    hub_.Disconnected(id);
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        got = enet_host_check_events(host_, &event);
    }
    // Ticks come at most every 50 ms, on quiet turns too; the first turn always ticks, as
    // lastTick_ starts at -1.
    if (now - lastTick_ >= 0.05) {
        lastTick_ = now;
        hub_.Tick(now);
    }
    // What this turn queued goes out at once, not at the start of the next turn, which may wait.
    if (handled) enet_host_flush(host_);
    // Copies for other threads, which must not touch the hub. Each number stands alone, so relaxed
    // order is enough.
    clients_.store(hub_.clientCount(), std::memory_order_relaxed);
    rooms_.store(hub_.roomCount(), std::memory_order_relaxed);
    dropped_.store(hub_.stats().dropped, std::memory_order_relaxed);
}

void RoomServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) Service(10);
}

}  // namespace tb::rooms
