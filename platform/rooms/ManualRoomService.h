#pragma once
// A room service that does nothing by itself: it writes down every request, and everything the
// room service would send happens only when the owner fires it, event by event, through the same
// state keeping as the real client. For the unit tests of the online race and for scripted runs.
//
//     ManualRoomService rooms;
//     rooms.FireConnected();
//     game.OpenFindOpponent();                       // asks for a random room
//     EXPECT_EQ(rooms.calls().back(), "JoinRandomRoom");
//     rooms.FireFailure(RoomEventType::randomJoinFailed, "no open room");

#include <string>
#include <vector>

#include "platform/rooms/RoomService.h"

namespace tb {

class ManualRoomService final : public RoomService {
public:
    struct SentCall {
        int objectId = 0;
        std::string method;
        RoomTarget target = RoomTarget::others;
        RoomArgument argument;
    };

    void Connect(const std::string& address, const std::string& appVersion) override;
    void Disconnect() override;  // disconnected follows at once, as the real client does
    bool JoinRandomRoom() override;
    bool CreateRoom(const std::string& name, int maxPlayers) override;
    bool JoinRoom(const std::string& name) override;
    bool LeaveRoom() override;
    void SetRoomOpen(bool open) override;
    void Call(int objectId, const std::string& method, RoomTarget target,
              RoomArgument argument = {}) override;
    int Instantiate(const std::string& templateName, Vec3 position, Quat rotation) override;
    void WriteStream(int objectId, std::vector<uint8_t> value) override;
    int PingMilliseconds() const override { return IsConnected() ? ping_ : 0; }
    void Poll() override {}

    // Every request in order: "Connect 127.0.0.1:5055 v1.0", "JoinRandomRoom", "CreateRoom \"\" 2",
    // "JoinRoom \"Room1\"", "LeaveRoom", "SetRoomOpen false", "Call 1 AskJoinRoom master",
    // "Instantiate PreSyncServer 1001", "WriteStream 1001", "Disconnect".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const std::vector<SentCall>& sentCalls() const { return sentCalls_; }
    // The newest value written to an object's stream since the last take.
    bool TakeWritten(int objectId, std::vector<uint8_t>& value);

    // Delivers one event now, exactly as the real client would after reading it.
    void Fire(RoomEvent event);
    void FireConnected();
    void FireRoomList(std::vector<RoomListEntry> rooms);
    // joinedRoom for this client as actor `self`, with `actors` in the room (self included).
    void FireJoined(const std::string& name, int limit, int self, int master, std::vector<int> actors);
    void FireFailure(RoomEventType type, const std::string& reason);  // the three failures, disconnected
    void FireCall(int sender, int objectId, const std::string& method, RoomArgument argument = {});
    void FirePlayerEntered(int actor);
    // otherLeft, and masterChanged after it when the master changes.
    void FireOtherLeft(int actor, int newMaster);
    void FireLeft();
    // Another actor's networked object appears (or goes).
    void FireObjectCreated(int id, int owner, const std::string& templateName);
    void FireObjectDestroyed(int id);
    // A value on a known object's stream, as if it had arrived.
    void PushStream(int objectId, std::vector<uint8_t> value) { StoreStream(objectId, std::move(value)); }
    void SetPing(int milliseconds) { ping_ = milliseconds; }

private:
    std::vector<std::string> calls_;
    std::vector<SentCall> sentCalls_;
    std::map<int, std::vector<uint8_t>> written_;
    int ping_ = 40;
};

}  // namespace tb
