// Three room servers sharing one lobby through a real Redis, and the game's client layer moving
// between them.

#include <gtest/gtest.h>

#include "tests/rooms/PresenceFixture.h"

namespace tb::testing {
namespace {

using RT = RoomEventType;

// Picks the remote calls of one method out of the events the player has recorded so far. They stay
// recorded, so a wait for "not empty" also succeeds when the call came before the wait began.
std::vector<RoomEvent> Calls(const Player& p, const std::string& method) {
    std::vector<RoomEvent> out;
    for (const RoomEvent& e : p.Of(RT::call)) {
        if (e.method == method) out.push_back(e);
    }
    return out;
}

TEST(RedisUrl, IsReadOrRefusedWithItsReason) {
    struct Case {
        std::string url;
        bool ok;
        std::string host;
        int port, db;
        std::string error;
    } cases[] = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380, 0, ""},
        {"redis://cache.internal/3", true, "cache.internal", 6379, 3, ""},
        {"redis://localhost:6379/", true, "localhost", 6379, 0, ""},
        {"http://127.0.0.1:6379", false, "", 0, 0, "does not start with redis://"},
        {"redis://:secret@127.0.0.1:6379", false, "", 0, 0, "carries a login"},
        {"redis://127.0.0.1:99999", false, "", 0, 0, "above 65535"},
        {"redis://127.0.0.1:6379/16", false, "", 0, 0, "is not 0 to 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host, error;
        // db starts at -1, a value no case expects, so an expected 0 shows that the parser wrote
        // it.
        int port = 0, db = -1;
        ASSERT_EQ(rooms::ParseRedisUrl(c.url, host, port, db, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(db, c.db);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// Three clients on three servers, so whatever the watcher on server 2 lists about Alpha and Beta
// has come through Redis.
TEST_F(PresenceTest, ClientsOnDifferentServersSeeOneLobby) {
    Player& a = Connect(0);
    Player& b = Connect(1);
    Player& watcher = Connect(2);
    ASSERT_TRUE(a->CreateRoom("Alpha", 2));
    ASSERT_TRUE(b->CreateRoom("Beta", 3));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom() && b->InRoom(); }));
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Alpha") && Listed(watcher, "Beta"); }));
    EXPECT_EQ(Listed(watcher, "Alpha")->players, 1);
    EXPECT_EQ(Listed(watcher, "Alpha")->limit, 2);
    EXPECT_EQ(Listed(watcher, "Beta")->limit, 3);

    // The others' changes follow within a refresh: a switch, a room gone, and one's own lobby too.
    a->SetRoomOpen(false);
    // The entry is checked for null before its open flag is read, because the list can change with
    // each poll.
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Alpha") && !Listed(watcher, "Alpha")->open; }));
    ASSERT_TRUE(b->LeaveRoom());
    ASSERT_TRUE(PollUntil([&] { return b->InLobby() && !Listed(watcher, "Beta"); }));
    ASSERT_TRUE(PollUntil([&] { return Listed(b, "Alpha") != nullptr; }))
        << "a lobby lists the others' rooms";
    // Rooms that can be joined come first, whichever server holds them.
    Player& c = Connect(2);
    ASSERT_TRUE(c->CreateRoom("Gamma", 2));
    ASSERT_TRUE(PollUntil([&] { return Listed(b, "Gamma") != nullptr; }));
    // Alpha was closed above and Beta is gone, so the open Gamma must come ahead of Alpha,
    // although Alpha was made earlier and sorts first by name.
    EXPECT_EQ(b->roomList().front().name, "Gamma");
}

// The master is on server 0 and the joiner on server 1, then on server 2 in the second round, so
// both ways of joining have to cross servers.
TEST_F(PresenceTest, JoinsLandingOnAnotherServerMoveTheClientThereAndTheRaceRuns) {
    struct Case {
        const char* how;
        bool random;
    } cases[] = {{"at random", true}, {"by name", false}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // New players in each round start with no recorded events, so Names and Saw cannot be
        // answered by the round before.
        Player& master = Connect(0);
        Player& joiner = Connect(1 + round);
        const std::string name = "Race-" + std::to_string(round++);
        ASSERT_TRUE(master->CreateRoom(c.random ? "" : name, 2));
        ASSERT_TRUE(PollUntil([&] { return master->InRoom(); }));
        // In the random round the name sent is empty and the server picks one, so the real name is
        // read from the joined room.
        const std::string room = master->room().name;
        // The join waits until the joiner's own server lists the room; asked earlier, that server
        // might not know of it yet.
        ASSERT_TRUE(PollUntil([&] { return Listed(joiner, room) != nullptr; }));
        ASSERT_TRUE(c.random ? joiner->JoinRandomRoom() : joiner->JoinRoom(room));
        ASSERT_TRUE(PollUntil([&] { return joiner->InRoom() && master.Saw(RT::playerEntered); }));
        // One ordinary join: no second connection, no disconnection on the way.
        EXPECT_EQ(joiner.Names(), (std::vector<std::string>{"connected", "joinedRoom"}));
        EXPECT_EQ(joiner->room().name, room);
        EXPECT_EQ(joiner->room().master, master->room().self);

        // The start handshake and the two live pictures, as a race plays them.
        joiner->Call(1, "AskJoinRoom", RoomTarget::master, TextArgument("Joiner"));
        ASSERT_TRUE(PollUntil([&] { return !Calls(master, "AskJoinRoom").empty(); }));
        master->SetRoomOpen(false);
        int own = master->Instantiate("PreSyncServer", Vec3{}, Quat{});
        master->Call(1, "SendSyncServer", RoomTarget::others);
        ASSERT_TRUE(PollUntil([&] { return !Calls(joiner, "SendSyncServer").empty(); }));
        // Instantiate was sent before SendSyncServer, so once the call has arrived the object must
        // exist on the joiner as well.
        ASSERT_EQ(joiner->objects().count(own), 1u) << "the creation came before its call";
        int theirs = joiner->Instantiate("PreSyncClient", Vec3{}, Quat{});
        joiner->Call(1, "SendSyncClient", RoomTarget::master);
        ASSERT_TRUE(PollUntil([&] { return !Calls(master, "SendSyncClient").empty(); }));
        master->Call(1, "SendStartGame", RoomTarget::all);
        ASSERT_TRUE(PollUntil([&] {
            return !Calls(master, "SendStartGame").empty() && !Calls(joiner, "SendStartGame").empty();
        }));
        std::vector<uint8_t> toJoiner, toMaster;
        // Both sides write again on every turn until each has read one picture. A side that
        // already holds its value is not read again, and the fill bytes 1 and 2 show which side a
        // picture came from.
        ASSERT_TRUE(PollUntil([&] {
            master->WriteStream(own, std::vector<uint8_t>(2500, 1));
            joiner->WriteStream(theirs, std::vector<uint8_t>(2500, 2));
            return (!toJoiner.empty() || joiner->ReadStream(own, toJoiner)) &&
                   (!toMaster.empty() || master->ReadStream(theirs, toMaster));
        }));
        EXPECT_EQ(toJoiner, std::vector<uint8_t>(2500, 1));
        EXPECT_EQ(toMaster, std::vector<uint8_t>(2500, 2));

        // The race ends with the crash: the loser leaves, the winner is told.
        ASSERT_TRUE(joiner->LeaveRoom());
        ASSERT_TRUE(PollUntil([&] { return joiner->InLobby() && master.Saw(RT::otherLeft); }));
        // The master leaves as well, so no open room from this round is left for the next one to
        // find.
        ASSERT_TRUE(master->LeaveRoom());
        ASSERT_TRUE(PollUntil([&] { return master->InLobby(); }));
    }
}

TEST_F(PresenceTest, ARoomNameIsHeldByOneServerOnly) {
    Player& a = Connect(0);
    Player& b = Connect(1);
    ASSERT_TRUE(a->CreateRoom("Duel", 2));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom(); }));
    // CreateRoom returns true because the request could be made from the lobby. The refusal
    // arrives later as createFailed, and b stays in the lobby.
    ASSERT_TRUE(b->CreateRoom("Duel", 2));
    ASSERT_TRUE(PollUntil([&] { return b.Saw(RT::createFailed); }));
    EXPECT_EQ(b.Of(RT::createFailed).front().reason, "a room named \"Duel\" already exists");
    EXPECT_TRUE(b->InLobby());

    // Three servers asked for one name at the same moment: one wins.
    std::vector<Player*> racers{&Connect(0), &Connect(1), &Connect(2)};
    // All three requests go out before the next poll, so no racer has seen another's result when
    // it asks.
    for (Player* p : racers) ASSERT_TRUE((*p)->CreateRoom("Same", 2));
    ASSERT_TRUE(PollUntil([&] {
        int answered = 0;
        // Each racer adds 1 once it is in the room or refused. Waiting for 3 matters: counted
        // earlier, a single winner could just mean that the others had no answer yet.
        for (Player* p : racers) answered += (*p)->InRoom() || p->Saw(RT::createFailed);
        return answered == 3;
    }));
    int winners = 0;
    for (Player* p : racers) winners += (*p)->InRoom();
    EXPECT_EQ(winners, 1);

    // Rooms named by their servers never meet either, though every server counts from 1.
    std::vector<Player*> unnamed{&Connect(0), &Connect(1), &Connect(2)};
    for (Player* p : unnamed) {
        ASSERT_TRUE((*p)->CreateRoom("", 2));
        ASSERT_TRUE(PollUntil([&] { return (*p)->InRoom(); }));
    }
    // A set drops duplicates, so a size of 3 proves that the three servers picked different names.
    std::set<std::string> names;
    for (Player* p : unnamed) names.insert((*p)->room().name);
    EXPECT_EQ(names.size(), 3u);

    // The name is free again once its room is gone.
    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(PollUntil([&] { return a->InLobby(); }));
    ASSERT_TRUE(b->CreateRoom("Duel", 2));
    ASSERT_TRUE(PollUntil([&] { return b->InRoom(); }));
}

// The dead server cannot delete its entries itself, so its room can leave the lobby only when the
// Redis key expires.
TEST_F(PresenceTest, AKilledServersRoomsLeaveTheLobbyWithinTheTimeToLive) {
    Player& doomed = Connect(2);
    Player& watcher = Connect(0);
    ASSERT_TRUE(doomed->CreateRoom("Doomed", 2));
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Doomed") != nullptr; }));

    // The clock starts before Halt, so the time taken to join the server's thread counts towards
    // the limit too.
    auto killed = std::chrono::steady_clock::now();
    Halt(2, true);
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Doomed") == nullptr; }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // The key expires within the time-to-live, and the watcher's server reads it within a third more.
    EXPECT_LT(seconds, kTtlMilliseconds / 1000.0 * 4 / 3 + 0.5);
    ASSERT_TRUE(watcher->JoinRoom("Doomed"));
    ASSERT_TRUE(PollUntil([&] { return watcher.Saw(RT::joinFailed); }));
    EXPECT_EQ(watcher.Of(RT::joinFailed).front().reason, "no room named \"Doomed\"");
    // And the name can be taken again.
    ASSERT_TRUE(watcher->CreateRoom("Doomed", 2));
    ASSERT_TRUE(PollUntil([&] { return watcher->InRoom(); }));
}

// Takes Redis away and brings it back while the servers keep running. In between, a room can be
// reached only from the server that holds it.
TEST_F(PresenceTest, WithoutRedisEachServerServesItsOwnRoomsAndTheLobbyComesBackWithIt) {
    Player& a = Connect(0);
    Player& b = Connect(1);
    ASSERT_TRUE(a->CreateRoom("Before", 2));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom() && Listed(b, "Before") != nullptr; }));

    redis_.Stop();
    ASSERT_TRUE(PollUntil([&] { return Listed(b, "Before") == nullptr; }))
        << "the others' rooms are unknown now";
    EXPECT_TRUE(Logged("serving this server's rooms alone")) << LogText();
    // Each server goes on serving: a room made, found and joined on one server.
    Player& c = Connect(1);
    ASSERT_TRUE(b->CreateRoom("During", 2));
    ASSERT_TRUE(PollUntil([&] { return b->InRoom(); }));
    ASSERT_TRUE(c->JoinRoom("During"));
    ASSERT_TRUE(PollUntil([&] { return c->InRoom(); }));
    Player& d = Connect(2);
    ASSERT_TRUE(d->JoinRoom("Before"));
    ASSERT_TRUE(PollUntil([&] { return d.Saw(RT::joinFailed); }));
    EXPECT_TRUE(d->InLobby());

    std::string error;
    // Redis returns on the same port, so the address the servers were configured with still leads
    // to it.
    ASSERT_TRUE(redis_.Start(error)) << error;
    // An empty Redis: every server publishes its rooms again, those made meanwhile too.
    ASSERT_TRUE(PollUntil([&] { return Listed(d, "Before") && Listed(d, "During"); })) << LogText();
    EXPECT_TRUE(Logged("is back; the shared lobby is restored"));
    // This is the request that failed during the outage. It now crosses from server 2 to server 0,
    // and the room has space because a is alone in a room for two.
    ASSERT_TRUE(d->JoinRoom("Before"));
    ASSERT_TRUE(PollUntil([&] { return d->InRoom(); }));
    EXPECT_EQ(d->room().name, "Before");
}

// Plants broken entries beside a real room and checks that reading skips them without losing the
// real one.
TEST_F(PresenceTest, EntriesThatAreNotAServersRoomAreLoggedAndSkipped) {
    Player& watcher = Connect(0);
    Player& a = Connect(1);
    ASSERT_TRUE(a->CreateRoom("Real", 2));
    const std::string prefix = rooms::Presence::kKeyPrefix;
    struct Entry {
        // Measured against the Ghost entry of the next test, which is listed, Layout begins with 2
        // instead of 1, Address has no host and port, and Players holds 99 in the fourth field.
        // The last entry has a well-formed value, but its name contains a tab, the character that
        // separates the fields.
        std::string name, value;
    } bad[] = {
        {"Garbage", "not a room"},
        {"Layout", "2\tx\t127.0.0.1:1\t1\t2\t1\t5"},
        {"Address", "1\tx\tnowhere\t1\t2\t1\t5"},
        {"Players", "1\tx\t127.0.0.1:1\t99\t2\t1\t5"},
        {"Bad\tName", "1\tx\t127.0.0.1:1\t1\t2\t1\t5"},
    };
    for (const Entry& e : bad) ASSERT_TRUE(redis_.Command({"SET", prefix + e.name, e.value}));
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Real") && Logged("unreadable room entries"); }));
    // An absence cannot be waited for, so the polling simply goes on for half a second to give a
    // wrongly accepted entry time to show up.
    PollFor(0.5);
    for (const Entry& e : bad) EXPECT_EQ(Listed(watcher, e.name), nullptr) << e.name;
    // A join by one of those names is not sent anywhere.
    ASSERT_TRUE(watcher->JoinRoom("Address"));
    ASSERT_TRUE(PollUntil([&] { return watcher.Saw(RT::joinFailed); }));
    EXPECT_TRUE(watcher->InLobby());
    EXPECT_TRUE(Logged("skipped the entry of room \"Address\""));
}

// Ghost is a well-formed entry pointing at an address where no room server of this test runs. Its
// 60 s lifetime replaces the usual 900 ms, so it outlasts both rounds without a server renewing
// it.
TEST_F(PresenceTest, AJoinSentToAServerThatDoesNotAnswerFailsBackOnTheFirstServer) {
    // A room whose server died a moment ago, before its key expired.
    ASSERT_TRUE(redis_.Command({"SET", std::string(rooms::Presence::kKeyPrefix) + "Ghost",
                                "1\tgone-server\t127.0.0.1:9\t1\t2\t1\t5", "PX", "60000"}));
    struct Case {
        bool random;
        RT failure;
    } cases[] = {{false, RT::joinFailed}, {true, RT::randomJoinFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.random ? "at random" : "by name");
        Player& p = Connect(0);
        ASSERT_TRUE(PollUntil([&] { return Listed(p, "Ghost") != nullptr; }));
        // Ghost is the only room in the lobby at this point, so the random join has to be sent
        // there as well.
        ASSERT_TRUE(c.random ? p->JoinRandomRoom() : p->JoinRoom("Ghost"));
        ASSERT_TRUE(PollUntil([&] { return p.Saw(c.failure); }));
        EXPECT_NE(p.Of(c.failure).front().reason.find("could not reach the room server at 127.0.0.1:9"),
                  std::string::npos)
            << p.Of(c.failure).front().reason;
        // The list holds just these two names, so the failed attempt at the other server showed
        // the game neither a disconnection nor a second connected.
        EXPECT_EQ(p.Names(), (std::vector<std::string>{"connected", RoomEventName(c.failure)}));
        // Still in the first server's lobby, where the game's next step (a create) lands.
        EXPECT_TRUE(p->InLobby());
        ASSERT_TRUE(p->CreateRoom("", 2));
        ASSERT_TRUE(PollUntil([&] { return p->InRoom(); }));
        // Leaving removes the room made here, so the random join of the next round does not find
        // it in place of Ghost.
        ASSERT_TRUE(p->LeaveRoom());
        ASSERT_TRUE(PollUntil([&] { return p->InLobby(); }));
    }
}

}  // namespace
}  // namespace tb::testing
