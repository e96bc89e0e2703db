// The test double keeps the state as the real client does, from the events fired into it.

#include <gtest/gtest.h>

#include "platform/rooms/ManualRoomService.h"

namespace tb::testing {
namespace {

using RT = RoomEventType;

TEST(ManualRoomServiceTest, StateFollowsTheFiredEventsAndRequestsAreWrittenDown) {
    ManualRoomService rooms;
    std::vector<std::string> seen;
    rooms.Subscribe([&](const RoomEvent& e) {
        // The listener asks IsMaster while otherLeft is being delivered, so "+master" is recorded
        // only if the hand-over was made before the event went out.
        seen.push_back(std::string(RoomEventName(e.type)) +
                       (e.type == RT::otherLeft && rooms.IsMaster() ? "+master" : ""));
    });
    rooms.Connect(RoomService::kDefaultAddress, RoomService::kAppVersion);
    EXPECT_EQ(rooms.connection(), RoomConnection::connecting);
    EXPECT_FALSE(rooms.JoinRandomRoom()) << "not in the lobby yet";
    rooms.FireConnected();
    EXPECT_TRUE(rooms.InLobby());
    EXPECT_TRUE(rooms.JoinRandomRoom());
    rooms.FireFailure(RT::randomJoinFailed, "no open room");
    EXPECT_TRUE(rooms.CreateRoom("", 2));
    // This client is player 2 and player 1 is the master, which is why IsMaster is false and the
    // object made below gets 2001 while the master's is 1001.
    rooms.FireJoined("room-1", 2, 2, 1, {1, 2});
    EXPECT_TRUE(rooms.InRoom());
    EXPECT_FALSE(rooms.IsMaster());

    int own = rooms.Instantiate("PreSyncClient", Vec3{}, Quat{});
    EXPECT_EQ(own, 2001);
    rooms.FireObjectCreated(1001, 1, "PreSyncServer");
    rooms.PushStream(1001, {1, 2});
    rooms.PushStream(4242, {9});  // no such object: nothing to read
    std::vector<uint8_t> value;
    EXPECT_TRUE(rooms.ReadStream(1001, value));
    EXPECT_EQ(value, (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(rooms.ReadStream(4242, value));
    rooms.Call(1, "SendSyncClient", RoomTarget::master);
    rooms.WriteStream(own, {5});
    EXPECT_TRUE(rooms.TakeWritten(own, value));

    // The master leaves: its object goes first, then the news, with the hand-over already made.
    rooms.FireObjectDestroyed(1001);
    // Player 1 left and player 2 is the new master. This one call yields otherLeft and then
    // masterChanged.
    rooms.FireOtherLeft(1, 2);
    EXPECT_TRUE(rooms.IsMaster());
    EXPECT_EQ(rooms.room().playerCount(), 1);
    // Leaving destroys this client's own objects too.
    rooms.FireLeft();
    EXPECT_TRUE(rooms.InLobby());
    EXPECT_TRUE(rooms.objects().empty());

    // Instantiate reports objectCreated for 2001 as FireObjectCreated does for 1001, hence two in
    // a row. The second objectDestroyed is 2001, removed by FireLeft ahead of leftRoom.
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "randomJoinFailed", "joinedRoom", "objectCreated",
                                              "objectCreated", "objectDestroyed", "otherLeft+master",
                                              "masterChanged", "objectDestroyed", "leftRoom"}));
    // The first JoinRandomRoom is the one refused before the lobby: a request is noted even when
    // it returns false. Fired events, pushed streams and reads leave no entry.
    EXPECT_EQ(rooms.calls(),
              (std::vector<std::string>{"Connect 127.0.0.1:5055 v1.0", "JoinRandomRoom", "JoinRandomRoom",
                                        "CreateRoom \"\" 2", "Instantiate PreSyncClient 2001",
                                        "Call 1 SendSyncClient master", "WriteStream 2001"}));
}

TEST(ManualRoomServiceTest, AListenerMayUnsubscribeWhileItRuns) {
    ManualRoomService rooms;
    int first = 0, second = 0;
    int id = 0;
    // id is captured by reference because Subscribe returns it after the lambda is built; captured
    // by value it would still be 0.
    id = rooms.Subscribe([&](const RoomEvent&) {
        ++first;
        rooms.Unsubscribe(id);
    });
    rooms.Subscribe([&](const RoomEvent&) { ++second; });
    rooms.FireConnected();
    rooms.FireRoomList({{"Room1", 1, 2, true}});
    EXPECT_EQ(first, 1);
    // FireConnected reaches both listeners although the first removes itself during that delivery.
    // FireRoomList then reaches the second alone, which gives 1 and 2.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(rooms.roomList().size(), 1u);
}

}  // namespace
}  // namespace tb::testing
