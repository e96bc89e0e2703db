#pragma once
// The room service over ENet, to our room server (server/rooms). Poll does all the network work
// on the calling thread without blocking: it sends what is due, reads what arrived and delivers
// it in order. Bad answers from the server are logged and skipped.
//
// A join that the server answers with another room server's address (the room is held there) is
// followed here: the client leaves this server, says hello to that one and joins the room there,
// and the game sees one ordinary join (or its failure) and stays in the lobby meanwhile.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/rooms/RoomService.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace tb {

class RoomClient final : public RoomService {
public:
    struct Settings {
        // Without an answer for this long the connection is lost (disconnected follows).
        int timeoutMilliseconds = 10000;
    };

    RoomClient();
    explicit RoomClient(Settings settings);
    ~RoomClient() override;  // says goodbye when connected
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void Connect(const std::string& address, const std::string& appVersion) override;
    void Disconnect() override;
    bool JoinRandomRoom() override;
    bool CreateRoom(const std::string& name, int maxPlayers) override;
    bool JoinRoom(const std::string& name) override;
    bool LeaveRoom() override;
    void SetRoomOpen(bool open) override;
    void Call(int objectId, const std::string& method, RoomTarget target,
              RoomArgument argument = {}) override;
    int Instantiate(const std::string& templateName, Vec3 position, Quat rotation) override;
    void WriteStream(int objectId, std::vector<uint8_t> value) override;
    int PingMilliseconds() const override;
    void Poll() override;

    // Closes the socket without a word to the server, as a crashed or unplugged device would: the
    // server finds out only by its time-out. For tests and the load benchmark.
    void Abandon();

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        std::vector<uint8_t> value;
        bool pending = false;
        Clock::time_point lastSent{};
    };

    bool SendMessage(const rooms::ClientMessage& message, bool reliable = true);
    void Handle(rooms::ServerMessage& message);
    void Lost(const std::string& reason);
    void FlushStreams();
    void Close();
    // A new host and peer towards `address`; false and a reason when it cannot be.
    bool Open(const std::string& address, std::string& error);
    void Follow(const rooms::server::Redirect& redirect);
    void FailJoin(std::string reason);
    // Back to the server the join was asked of, which fails the join there with `reason`.
    void Return(const std::string& reason);

    Settings settings_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    std::string address_;
    std::string version_;
    bool requestPending_ = false;  // a join or create awaits its answer
    std::string refusal_;
    std::map<int, Outgoing> outgoing_;
    // The join being carried to the server that holds its room.
    struct Redirected {
        bool active = false;
        bool random = false;  // asked as a random join, so a failure there reads as one
        std::string room;
        std::string origin;
        bool returning = false;
        std::string failure;
    } redirect_;
    bool randomPending_ = false;
};

}  // namespace tb
