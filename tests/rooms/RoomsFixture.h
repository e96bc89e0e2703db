#pragma once
// A room server on a free loopback port, served on its own thread, and room clients polled on the
// test's thread as the game polls them once a frame. Every server log line is kept for the tests.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rooms/RoomClient.h"
#include "server/rooms/RoomServer.h"

namespace tb::testing {

// One client and everything it was told, in order.
struct Player {
    std::unique_ptr<RoomClient> client;
    std::vector<RoomEvent> events;

    RoomClient* operator->() { return client.get(); }
    // The events of one type, oldest first.
    std::vector<RoomEvent> Of(RoomEventType type) const {
        std::vector<RoomEvent> out;
        for (const RoomEvent& e : events) {
            if (e.type == type) out.push_back(e);
        }
        return out;
    }
    bool Saw(RoomEventType type) const { return !Of(type).empty(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const RoomEvent& e : events) {
            if (e.type != RoomEventType::roomListUpdated) out.push_back(RoomEventName(e.type));
        }
        return out;
    }
};

// A client that speaks the wire format by hand, to send what the client layer never would.
class RawPeer {
public:
    explicit RawPeer(const std::string& address) {
        host_ = enet_host_create(nullptr, 1, rooms::kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = static_cast<enet_uint16>(std::stoi(address.substr(address.rfind(':') + 1)));
        peer_ = enet_host_connect(host_, &a, rooms::kChannelCount, 0);
    }
    ~RawPeer() {
        if (connected) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void Poll() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) connected = false, closed = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                std::string error;
                if (auto m = rooms::DecodeServerMessage(e.packet->data, e.packet->dataLength, error))
                    received.push_back(std::move(*m));
                enet_packet_destroy(e.packet);
            }
        }
    }
    void SendBytes(const std::vector<uint8_t>& bytes, bool reliable = true) {
        ENetPacket* p =
            enet_packet_create(bytes.data(), bytes.size(),
                               reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
        enet_peer_send(peer_, reliable ? rooms::kChannelReliable : rooms::kChannelStream, p);
        enet_host_flush(host_);
    }
    void Send(const rooms::ClientMessage& m, bool reliable = true) { SendBytes(rooms::Encode(m), reliable); }
    template <class T>
    const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (auto* m = std::get_if<T>(&*it)) return m;
        }
        return nullptr;
    }

    bool connected = false;
    bool closed = false;
    std::vector<rooms::ServerMessage> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

class RoomsTest : public ::testing::Test {
protected:
    static constexpr int kTimeoutMilliseconds = 800;

    RoomsTest() {
        Log::SetQuiet(true);
        rooms::ServerConfig config;
        config.port = 0;
        config.timeoutMilliseconds = kTimeoutMilliseconds;
        config.limits.listIntervalSeconds = 0.05;
        server_ = std::make_unique<rooms::RoomServer>(config, [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            serverLog_.emplace_back(line);
        });
        std::string error;
        if (!server_->Start(error)) ADD_FAILURE() << error;
        address_ = "127.0.0.1:" + std::to_string(server_->port());
        thread_ = std::thread([this] { server_->Run(stop_); });
    }

    ~RoomsTest() override {
        players_.clear();
        raws_.clear();
        stop_ = true;
        thread_.join();
        Log::SetQuiet(false);
    }

    // A client connected to the server and in its lobby.
    Player& Connect(const std::string& version = RoomService::kAppVersion) {
        auto& p = players_.emplace_back(std::make_unique<Player>());
        p->client = std::make_unique<RoomClient>(RoomClient::Settings{kTimeoutMilliseconds});
        Player* raw = p.get();
        p->client->Subscribe([raw](const RoomEvent& e) { raw->events.push_back(e); });
        p->client->Connect(address_, version);
        if (version == RoomService::kAppVersion) {
            EXPECT_TRUE(PollUntil([&] { return raw->client->InLobby(); })) << "no lobby at " << address_;
        }
        return *p;
    }

    // Polls every client until the condition holds; false after the time limit.
    bool PollUntil(const std::function<bool()>& condition, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            PollAll();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Polls every client for a while, for things that must not happen.
    void PollFor(double seconds) {
        PollUntil([] { return false; }, seconds);
    }
    void PollAll() {
        for (auto& p : players_) p->client->Poll();
        for (auto& r : raws_) r->Poll();
    }

    // A raw client that said hello; when `room` is given it joined that room too.
    RawPeer& Raw(const std::string& room = "") {
        RawPeer& r = *raws_.emplace_back(std::make_unique<RawPeer>(address_));
        EXPECT_TRUE(PollUntil([&] { return r.connected; }));
        r.Send(rooms::client::Hello{RoomService::kAppVersion});
        EXPECT_TRUE(PollUntil([&] { return r.Last<rooms::server::RoomList>() != nullptr; }));
        if (!room.empty()) {
            r.Send(rooms::client::Join{room});
            EXPECT_TRUE(PollUntil([&] { return r.Last<rooms::server::Joined>() != nullptr; }));
        }
        return r;
    }

    // A is the master of a fresh room named `name`, B joined it.
    void Pair(Player& a, Player& b, const std::string& name) {
        ASSERT_TRUE(a->CreateRoom(name, 2));
        ASSERT_TRUE(PollUntil([&] { return a->InRoom(); }));
        ASSERT_TRUE(b->JoinRoom(name));
        ASSERT_TRUE(PollUntil([&] { return b->InRoom() && a->room().playerCount() == 2; }));
    }

    std::vector<std::string> ServerLog() {
        std::lock_guard lock(logMutex_);
        return serverLog_;
    }
    bool ServerLogged(const std::string& part) {
        for (const std::string& line : ServerLog()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string address_;
    std::unique_ptr<rooms::RoomServer> server_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<RawPeer>> raws_;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex logMutex_;
    std::vector<std::string> serverLog_;
};

}  // namespace tb::testing
