#pragma once
// The game scene as it ships, whose room manager meets in a real room server on a free loopback
// port (served on its own thread), and room clients of the test's own that play the other player
// by the same calls the other player's game sends. The model is one per process, so the second
// game in the room is a client of its own; the race of two whole games is the scripted one.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "platform/rooms/RoomClient.h"
#include "server/rooms/RoomServer.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb::testing {

// A room server for one test.
class LoopbackRooms {
public:
    // A client silent for `timeoutMilliseconds` is dropped: short for the tests' own clients, the
    // server's usual ten seconds for whole games on a busy machine.
    explicit LoopbackRooms(int timeoutMilliseconds = 2000) {
        rooms::ServerConfig config;
        config.port = 0;
        config.timeoutMilliseconds = timeoutMilliseconds;
        config.limits.listIntervalSeconds = 0.05;
        server_ = std::make_unique<rooms::RoomServer>(config, [](std::string_view) {});
        std::string error;
        if (!server_->Start(error)) ADD_FAILURE() << error;
        address = "127.0.0.1:" + std::to_string(server_->port());
        thread_ = std::thread([this] { server_->Run(stop_); });
    }
    ~LoopbackRooms() {
        stop_ = true;
        thread_.join();
    }
    LoopbackRooms(const LoopbackRooms&) = delete;
    LoopbackRooms& operator=(const LoopbackRooms&) = delete;

    std::string address;

private:
    std::unique_ptr<rooms::RoomServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The other player: a room client and every call it was sent.
struct Peer {
    std::unique_ptr<RoomClient> client;
    std::vector<RoomEvent> events;

    RoomClient* operator->() { return client.get(); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const RoomEvent& e : events) {
            if (e.type == RoomEventType::call) out.push_back(e.method);
        }
        return out;
    }
    const RoomEvent* LastCall(const std::string& method) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == RoomEventType::call && it->method == method) return &*it;
        }
        return nullptr;
    }
    int Count(RoomEventType type) const {
        int n = 0;
        for (const RoomEvent& e : events) n += e.type == type;
        return n;
    }
    // The calls the game sends on the manager's channel.
    void Send(const std::string& method, RoomTarget target, RoomArgument argument = {}) {
        client->Call(NetworkMagnager::kChannel, method, target, std::move(argument));
    }
};

class OnlineTest : public MainPageTest {
protected:
    OnlineTest() {
        // The game's service for this test; the engine's room system is made with the scene.
        RoomService::Install(std::make_unique<RoomClient>(RoomClient::Settings{2000}));
        previousAddress_ = NetworkMagnager::ServerAddress();
        NetworkMagnager::ServerAddress() = server.address;
        service().Subscribe([this](const RoomEvent& e) { gameEvents.push_back(e); });
    }
    ~OnlineTest() override {
        peers_.clear();
        NetworkMagnager::ServerAddress() = previousAddress_;
    }

    // A press as a player makes it, at the button's centre through the hit test, once the dialog
    // it is on has opened (a second at most); false, with the reason printed, when it never can be.
    bool Press(const std::string& name) {
        std::string why;
        for (int i = 0; i < 60; ++i) {
            if (UISystem::Of(engine)->Click(name, &why)) return true;
            if (why.find("not on screen") == std::string::npos) break;
            Frames(1);
        }
        std::printf("click %s: %s\n", name.c_str(), why.c_str());
        return false;
    }

    void LoadOnline() {
        Load();
        if (HasFatalFailure()) return;
        manager = NetworkMagnager::Current();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(page->findOpponentsBox && page->networkBox && page->roomBox);
        find = page->findOpponentsBox->GetComponent<MessageFindOpponent>();
        network = page->networkBox->GetComponent<MessageNetwork>();
        room = page->roomBox->GetComponent<MessageRoom>();
        ASSERT_TRUE(find && network && room);
        EXPECT_EQ(manager->messageFindBox.Get(), page->findOpponentsBox.Get());
        EXPECT_EQ(manager->messageNetworkBox.Get(), page->networkBox.Get());
        EXPECT_EQ(manager->messageRoomBox.Get(), page->roomBox.Get());
    }

    static RoomService& service() { return RoomService::Current(); }
    std::string Saved(const char* key) const { return store->GetString(key).value_or("<absent>"); }

    // A peer in the lobby.
    Peer& AddPeer() {
        auto& p = *peers_.emplace_back(std::make_unique<Peer>());
        p.client = std::make_unique<RoomClient>(RoomClient::Settings{2000});
        Peer* raw = &p;
        p.client->Subscribe([raw](const RoomEvent& e) { raw->events.push_back(e); });
        p.client->Connect(server.address, RoomService::kAppVersion);
        EXPECT_TRUE(Until([raw] { return raw->client->InLobby(); })) << "no lobby at " << server.address;
        return p;
    }

    // One frame of the game, the peers polled, and a little wall time for the network.
    void Step() {
        engine.Frame(kFrame);
        for (auto& p : peers_) p->client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Steps until the condition holds; false after the wall-clock limit.
    bool Until(const std::function<bool()>& condition, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // Game time passes (frames of 1/60 s), for what must not happen meanwhile.
    void GameSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
    }
    int GameCount(RoomEventType type) const {
        int n = 0;
        for (const RoomEvent& e : gameEvents) n += e.type == type;
        return n;
    }
    std::vector<std::string> GameCalls() const {
        std::vector<std::string> out;
        for (const RoomEvent& e : gameEvents) {
            if (e.type == RoomEventType::call) out.push_back(e.method);
        }
        return out;
    }

    // The menu's online button, and the dialog waiting alone in a room of its own making.
    void OpenAndWaitAlone() {
        page->ButtonOnlineClick();
        ASSERT_TRUE(Shown(page->findOpponentsBox));
        ASSERT_TRUE(Until([] { return service().InRoom(); })) << "the dialog made no room";
        ASSERT_TRUE(service().IsMaster());
    }
    // The peer joins the game's room and introduces itself as the other player's game does.
    void PeerJoins(Peer& peer, const std::string& name) {
        ASSERT_TRUE(peer->JoinRoom(service().room().name));
        ASSERT_TRUE(Until([&] { return peer->InRoom() && service().room().playerCount() == 2; }));
        peer.Send("AskJoinRoom", RoomTarget::master, TextArgument(name));
        ASSERT_TRUE(Until([&] { return peer.LastCall("SendJoinRoom") != nullptr; }));
    }
    // The peer's half of the handshake: its live-picture object, then the answer to the master.
    void PeerAnswersHandshake(Peer& peer) {
        ASSERT_TRUE(Until([&] { return peer.LastCall("SendSyncServer") != nullptr; }));
        ASSERT_NE(peer->Instantiate("PreSyncClient", {0, 0, 0}, Quat{}), 0);
        peer.Send("SendSyncClient", RoomTarget::master);
    }

    LoopbackRooms server;
    NetworkMagnager* manager = nullptr;
    MessageFindOpponent* find = nullptr;
    MessageNetwork* network = nullptr;
    MessageRoom* room = nullptr;
    std::vector<RoomEvent> gameEvents;

private:
    std::vector<std::unique_ptr<Peer>> peers_;
    std::string previousAddress_;
};

}  // namespace tb::testing
