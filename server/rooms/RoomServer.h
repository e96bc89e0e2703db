#pragma once
// The room server on ENet: one UDP socket, one thread, the rules of RoomHub. A client that stops
// answering is dropped once its reliable traffic (ENet pings it twice a second) has gone
// unacknowledged for the time-out, and leaves its room like one that said goodbye.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/rooms/Presence.h"
#include "server/rooms/RoomHub.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace tb::rooms {

struct ServerConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 5055;      // 0: any free port (tests); port() tells which
    size_t maxClients = 4095;  // ENet's most peers on one host
    int timeoutMilliseconds = 10000;
    HubLimits limits;
    // With a URL, the lobby is shared with the other servers of that Redis; an empty address
    // there means host:port as bound.
    PresenceConfig presence;
};

// "host:port" into its parts; false and a reason when it is not one.
bool ParseListenAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error);

// Whether a room server answers at host:port with a welcome for `version` within the time; the
// answer ("welcomed", "refused: ...", "no answer") for messages. For scripts that start a server
// only when none runs.
bool ProbeRoomServer(const std::string& host, uint16_t port, const std::string& version,
                     int timeoutMilliseconds, std::string& answer);

class RoomServer final : private HubOutput {
public:
    RoomServer(ServerConfig config, LogSink log);
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the socket; false and a reason ("cannot listen on 127.0.0.1:5055: ...") on failure.
    bool Start(std::string& error);
    uint16_t port() const { return port_; }

    // One turn: waits up to waitMilliseconds for traffic, handles everything that arrived, sends.
    void Service(int waitMilliseconds);
    // Turns until `stop` is set (checked at least every 10 ms).
    void Run(const std::atomic<bool>& stop);

    // Stops serving without a word to anyone, as a killed process would: the clients find out by
    // their time-out, the shared lobby by the time-to-live. For tests.
    void Kill();

    // Only for the server's own thread.
    const RoomHub& hub() const { return hub_; }
    const Presence* presence() const { return presence_.get(); }
    // "host:port" as the clients reach it.
    std::string address() const;
    // Readable from any thread, as of the end of the last turn.
    size_t clientCount() const { return clients_.load(std::memory_order_relaxed); }
    size_t roomCount() const { return rooms_.load(std::memory_order_relaxed); }
    uint64_t droppedCount() const { return dropped_.load(std::memory_order_relaxed); }

private:
    void Send(const std::vector<ClientId>& to, const std::vector<uint8_t>& bytes, bool reliable) override;
    void Disconnect(ClientId client) override;
    double Now() const;

    ServerConfig config_;
    LogSink log_;
    std::unique_ptr<Presence> presence_;  // outlives the hub, which uses it
    RoomHub hub_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    ClientId nextClient_ = 1;
    std::unordered_map<ClientId, ENetPeer*> peers_;
    double lastTick_ = -1;
    std::atomic<size_t> clients_{0};
    std::atomic<size_t> rooms_{0};
    std::atomic<uint64_t> dropped_{0};
};

}  // namespace tb::rooms
