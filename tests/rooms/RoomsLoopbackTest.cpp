// The client layer against the real room server on loopback, several clients in one process.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Json.h"
#include "platform/engine/Engine.h"
#include "platform/rooms/RoomSystem.h"
#include "platform/scene/GameObject.h"
#include "tests/rooms/RoomsFixture.h"

namespace tb::testing {
namespace {

using rooms::client::Call;
using RT = RoomEventType;

// Drives room clients through the lobby, rooms, calls, objects and streams, and checks what each
// was told and what the server logged. RoomsTest supplies the server, which runs on its own
// thread; clients advance only while the test polls, so a typical step sends a request, polls
// until its effect shows and then asserts. Where something must not happen, the test polls for a
// fixed time first, as an immediate check would pass before the message had a chance to arrive.
// Raw peers send what the client layer would refuse to.
const RoomListEntry* Listed(const Player& p, const std::string& name) {
    for (const RoomListEntry& r : p.client->roomList()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

// Returns copies in order of arrival, drawn from everything the player has heard since it
// connected. Earlier calls of the same method count too, so tests that need an exact number
// compare the size.
std::vector<RoomEvent> Calls(const Player& p, const std::string& method) {
    std::vector<RoomEvent> out;
    for (const RoomEvent& e : p.Of(RT::call)) {
        if (e.method == method) out.push_back(e);
    }
    return out;
}

TEST_F(RoomsTest, AWrongVersionIsRefusedWithItsReason) {
    // With a version other than the served one, Connect returns without waiting for the lobby, so
    // the wait for the outcome is here.
    Player& old = Connect("v0.9");
    ASSERT_TRUE(PollUntil([&] { return old.Saw(RT::disconnected); }));
    // Copied, because Of returns a temporary list that is gone after this statement.
    const std::string reason = old.Of(RT::disconnected).front().reason;
    EXPECT_NE(reason.find("\"v0.9\" is not served"), std::string::npos) << reason;
    EXPECT_NE(reason.find("v1.0"), std::string::npos) << reason;
    EXPECT_EQ(old->connection(), RoomConnection::disconnected);
    EXPECT_FALSE(old.Saw(RT::connected));
}

TEST_F(RoomsTest, TheProbeTellsAServingServerFromNoneAndFromARefusal) {
    std::string answer;
    EXPECT_TRUE(rooms::ProbeRoomServer("127.0.0.1", server_->port(), "v1.0", 2000, answer));
    EXPECT_EQ(answer, "welcomed");
    EXPECT_FALSE(rooms::ProbeRoomServer("127.0.0.1", server_->port(), "v0.9", 2000, answer));
    // A search from the end that may only match at position 0 tests for a prefix; the rest of the
    // answer is left open.
    EXPECT_EQ(answer.rfind("refused: version \"v0.9\"", 0), 0u) << answer;
    // A port that was served a moment ago and is no longer.
    uint16_t closed = 0;
    {
        rooms::ServerConfig config;
        // Port 0 asks the system for a free one, which is read back after Start. The closing brace
        // destroys the server, leaving a port number that nobody answers on.
        config.port = 0;
        rooms::RoomServer gone(config, {});
        std::string error;
        ASSERT_TRUE(gone.Start(error)) << error;
        closed = gone.port();
    }
    // No answer is expected here, so the limit is 300 milliseconds instead of 2000 to keep the
    // wait short.
    EXPECT_FALSE(rooms::ProbeRoomServer("127.0.0.1", closed, "v1.0", 300, answer));
    EXPECT_EQ(answer, "no answer");
}

TEST_F(RoomsTest, TheLobbyListsRoomsWithPlayersLimitAndSwitch) {
    // The fixture holds players by pointer, so these references stay valid when later connections
    // make its list grow.
    Player& a = Connect();
    Player& b = Connect();
    Player& watcher = Connect();
    ASSERT_TRUE(a->CreateRoom("Alpha", 2));
    ASSERT_TRUE(b->CreateRoom("", 3));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom() && b->InRoom(); }));
    const std::string unnamed = b->room().name;
    EXPECT_FALSE(unnamed.empty()) << "the service names a room created without a name";
    // Being in the room does not mean that the watcher has the news: the lobby list comes at
    // intervals. Waiting for both entries also makes the lookups below safe to dereference.
    ASSERT_TRUE(PollUntil([&] { return Listed(watcher, "Alpha") && Listed(watcher, unnamed); }));
    EXPECT_EQ(Listed(watcher, "Alpha")->players, 1);
    EXPECT_EQ(Listed(watcher, "Alpha")->limit, 2);
    EXPECT_TRUE(Listed(watcher, "Alpha")->open);
    EXPECT_EQ(Listed(watcher, unnamed)->limit, 3);

    a->SetRoomOpen(false);
    // A closed room stays in the list with its switch off, so the lookup still finds it.
    ASSERT_TRUE(PollUntil([&] { return !Listed(watcher, "Alpha")->open; }));
    // Checked without a wait of its own: the room's member is expected to have heard of the switch
    // by the time the lobby list shows it.
    EXPECT_TRUE(a.Saw(RT::roomOpenChanged));
    EXPECT_FALSE(a->room().open);

    // The list follows the rooms while the watcher stays in the lobby; rooms go when emptied.
    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(PollUntil([&] { return a->InLobby() && !Listed(watcher, "Alpha"); }));
    EXPECT_TRUE(a.Saw(RT::leftRoom));
}

TEST_F(RoomsTest, ARandomJoinThatFindsNoRoomCreatesOneThatTheNextRandomJoinFinds) {
    Player& first = Connect();
    ASSERT_TRUE(first->JoinRandomRoom());
    // Refused on the spot by the client layer, as no poll has yet brought the answer to the first
    // request.
    EXPECT_FALSE(first->JoinRandomRoom()) << "one request at a time";
    ASSERT_TRUE(PollUntil([&] { return first.Saw(RT::randomJoinFailed); }));
    EXPECT_EQ(first.Of(RT::randomJoinFailed).front().reason, "no open room");
    EXPECT_TRUE(first->InLobby());

    // The failed random join leaves the player in the lobby; creating a room is a separate
    // request.
    ASSERT_TRUE(first->CreateRoom("", 2));
    ASSERT_TRUE(PollUntil([&] { return first->InRoom(); }));
    EXPECT_TRUE(first->IsMaster());

    Player& second = Connect();
    ASSERT_TRUE(second->JoinRandomRoom());
    // The two sides learn of the entry at different times, so both are awaited.
    ASSERT_TRUE(PollUntil([&] { return second->InRoom() && first.Saw(RT::playerEntered); }));
    EXPECT_EQ(second->room().name, first->room().name);
    EXPECT_FALSE(second->IsMaster());
    EXPECT_EQ(second->room().master, first->room().self);
    EXPECT_EQ(first->room().playerCount(), 2);
    // Names leaves out the list updates, whose number depends on timing, so the whole sequence can
    // be compared. The creator gets createdRoom before joinedRoom, and nobody gets playerEntered
    // for their own entry.
    EXPECT_EQ(first.Names(), (std::vector<std::string>{"connected", "randomJoinFailed", "createdRoom",
                                                       "joinedRoom", "playerEntered"}));
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"connected", "joinedRoom"}));
}

TEST_F(RoomsTest, NamedRoomsRefuseATakenNameAMissingRoomAFullOneAndAClosedOne) {
    Player& a = Connect();
    Player& b = Connect();
    Player& c = Connect();
    ASSERT_TRUE(a->CreateRoom("Duel", 2));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom(); }));

    // The create is sent; the refusal comes back as an event.
    ASSERT_TRUE(c->CreateRoom("Duel", 2));
    ASSERT_TRUE(PollUntil([&] { return c.Saw(RT::createFailed); }));
    EXPECT_EQ(c.Of(RT::createFailed).front().reason, "a room named \"Duel\" already exists");
    EXPECT_TRUE(c->InLobby());

    ASSERT_TRUE(c->JoinRoom("Nowhere"));
    ASSERT_TRUE(PollUntil([&] { return c.Saw(RT::joinFailed); }));
    EXPECT_EQ(c.Of(RT::joinFailed).back().reason, "no room named \"Nowhere\"");

    // A room of two takes no third player, by name or at random.
    ASSERT_TRUE(b->JoinRoom("Duel"));
    ASSERT_TRUE(PollUntil([&] { return b->InRoom(); }));
    ASSERT_TRUE(c->JoinRoom("Duel"));
    // The missing room already left one joinFailed, so Saw would be true at once; the count tells
    // this refusal from the earlier one.
    ASSERT_TRUE(PollUntil([&] { return c.Of(RT::joinFailed).size() == 2; }));
    EXPECT_EQ(c.Of(RT::joinFailed).back().reason, "room \"Duel\" is full");
    // The only room is the full one, so the random join has nothing to pick.
    ASSERT_TRUE(c->JoinRandomRoom());
    ASSERT_TRUE(PollUntil([&] { return c.Saw(RT::randomJoinFailed); }));
    EXPECT_TRUE(c->InLobby());

    // Closed by its master, a room with a free place still takes nobody; only the master may close.
    b->SetRoomOpen(false);
    PollFor(0.1);
    EXPECT_TRUE(a->room().open);
    EXPECT_TRUE(ServerLogged("dropped set open: only the room's master may"));
    a->SetRoomOpen(false);
    ASSERT_TRUE(PollUntil([&] { return !b->room().open; }));
    ASSERT_TRUE(b->LeaveRoom());
    // Waits until the other player has heard of the departure. The room then has one of its two
    // places free, so the next refusal can only come from the switch, not from the limit.
    ASSERT_TRUE(PollUntil([&] { return b->InLobby() && a.Saw(RT::otherLeft); }));
    ASSERT_TRUE(c->JoinRoom("Duel"));
    ASSERT_TRUE(PollUntil([&] { return c.Of(RT::joinFailed).size() == 3; }));
    EXPECT_EQ(c.Of(RT::joinFailed).back().reason, "room \"Duel\" is closed");
}

TEST_F(RoomsTest, TheMasterLeavingHandsTheRoomToTheNextPlayerInJoiningOrder) {
    Player& a = Connect();
    Player& b = Connect();
    Player& c = Connect();
    ASSERT_TRUE(a->CreateRoom("Trio", 3));
    ASSERT_TRUE(PollUntil([&] { return a->InRoom(); }));
    // Each join is awaited before the next is sent, which fixes the joining order that the
    // hand-over follows.
    ASSERT_TRUE(b->JoinRoom("Trio"));
    ASSERT_TRUE(PollUntil([&] { return b->InRoom(); }));
    ASSERT_TRUE(c->JoinRoom("Trio"));
    ASSERT_TRUE(PollUntil([&] { return c->InRoom() && a->room().playerCount() == 3; }));
    // Kept now, because the first player's own room state no longer describes this room once it
    // has left.
    const int actorA = a->room().self, actorB = b->room().self;

    bool masterKnownAtOtherLeft = false;
    // A second subscriber beside the one that records events. It asks for the master during
    // delivery, since a check after the poll could not tell whether the state or the event came
    // first.
    b->Subscribe([&](const RoomEvent& e) {
        if (e.type == RT::otherLeft) masterKnownAtOtherLeft = b->IsMaster();
    });
    ASSERT_TRUE(a->LeaveRoom());
    ASSERT_TRUE(PollUntil([&] { return b.Saw(RT::masterChanged) && c.Saw(RT::masterChanged); }));
    EXPECT_TRUE(b->IsMaster());
    EXPECT_TRUE(masterKnownAtOtherLeft) << "the hand-over is in the state when otherLeft is delivered";
    EXPECT_FALSE(c->IsMaster());
    EXPECT_EQ(c->room().master, actorB);
    // The two events name different players: otherLeft the one who went, masterChanged the one who
    // took over.
    EXPECT_EQ(c.Of(RT::otherLeft).front().actor, actorA);
    EXPECT_EQ(c.Of(RT::masterChanged).front().actor, actorB);

    // Calls to the master now reach the new one.
    c->Call(1, "AskJoinRoom", RoomTarget::master, TextArgument("Carol"));
    ASSERT_TRUE(PollUntil([&] { return !Calls(b, "AskJoinRoom").empty(); }));
    EXPECT_EQ(Calls(b, "AskJoinRoom").front().argument.text, "Carol");
}

TEST_F(RoomsTest, CallsReachTheirTargetsWithTheSenderAndTheirArgument) {
    Player& master = Connect();
    Player& joiner = Connect();
    Pair(master, joiner, "Calls");
    const int m = master->room().self, j = joiner->room().self;

    // The semicolon in the text, and the zero byte in the next call's data, must come through as
    // ordinary content.
    joiner->Call(1, "AskJoinRoom", RoomTarget::master, TextArgument("Jo;e"));
    master->Call(1, "SendSyncAvatar", RoomTarget::others, BytesArgument({0xff, 0xd8, 0x00, 0xd9}));
    joiner->Call(1, "SendNullAvatar", RoomTarget::others);
    master->Call(1, "SendStartGame", RoomTarget::all);
    // Five deliveries are awaited, in both directions, because nothing orders one sender's calls
    // against the other's.
    ASSERT_TRUE(PollUntil([&] {
        return Calls(master, "SendStartGame").size() == 1 && Calls(joiner, "SendStartGame").size() == 1 &&
               !Calls(master, "AskJoinRoom").empty() && !Calls(joiner, "SendSyncAvatar").empty() &&
               !Calls(master, "SendNullAvatar").empty();
    }));
    // Copied out of the temporary list, which would take a reference down with it.
    RoomEvent ask = Calls(master, "AskJoinRoom").front();
    EXPECT_EQ(ask.actor, j);
    EXPECT_EQ(ask.objectId, 1);
    EXPECT_EQ(ask.argument.kind, RoomArgument::Kind::text);
    EXPECT_EQ(ask.argument.text, "Jo;e");
    RoomEvent avatar = Calls(joiner, "SendSyncAvatar").front();
    EXPECT_EQ(avatar.actor, m);
    EXPECT_EQ(avatar.argument.bytes, (std::vector<uint8_t>{0xff, 0xd8, 0x00, 0xd9}));
    EXPECT_EQ(Calls(master, "SendNullAvatar").front().argument.kind, RoomArgument::Kind::none);
    EXPECT_EQ(Calls(master, "SendStartGame").front().actor, m) << "All includes the sender";
    // Time for a misdirected call to show up before its absence is checked.
    PollFor(0.1);
    EXPECT_TRUE(Calls(joiner, "AskJoinRoom").empty()) << "Master reaches only the master";
    EXPECT_TRUE(Calls(master, "SendSyncAvatar").empty()) << "Others leaves out the sender";
}

TEST_F(RoomsTest, ANetworkedCreationArrivesBeforeTheCallsSentAfterIt) {
    Player& master = Connect();
    Player& joiner = Connect();
    Pair(master, joiner, "Order");
    // Many rounds, each a creation directly followed by its call, as the start handshake does.
    for (int round = 0; round < 10; ++round) {
        // The id is returned at once, with no poll in between, so the call can carry it before the
        // other side knows of the object.
        int id = master->Instantiate("PreSyncServer", Vec3{}, Quat{});
        ASSERT_NE(id, 0);
        master->Call(1, "SendSyncServer", RoomTarget::others, TextArgument(std::to_string(id)));
    }
    // Counting the calls is enough: if the order holds, the ten creations have arrived as well.
    ASSERT_TRUE(PollUntil([&] { return Calls(joiner, "SendSyncServer").size() == 10; }));
    std::set<int> known;
    // One pass in order of arrival. An id becomes known at its creation and is looked up at the
    // call, so a call that came first finds its id missing.
    for (const RoomEvent& e : joiner.events) {
        if (e.type == RT::objectCreated) {
            EXPECT_EQ(e.object.owner, master->room().self);
            EXPECT_EQ(e.object.CloneName(), "PreSyncServer(Clone)");
            known.insert(e.object.id);
        }
        if (e.type == RT::call) {
            EXPECT_TRUE(known.count(std::stoi(e.argument.text))) << "call before its object";
        }
    }
    // Ten different ids: a repeated one would make the set smaller.
    EXPECT_EQ(known.size(), 10u);
    EXPECT_EQ(master->objects().size(), 10u);
    EXPECT_EQ(joiner->objects().size(), 10u);
}

TEST_F(RoomsTest, CopiesInTheSceneAreNamedCloneAndDestroyedWhenTheirOwnerLeaves) {
    Player& master = Connect();
    Player& joiner = Connect();
    Pair(master, joiner, "Clones");
    Engine masterScene(TB_ASSETS_DIR), joinerScene(TB_ASSETS_DIR);
    // Each scene builds its copy from a template of its own, so both need it under the same name.
    for (Engine* e : {&masterScene, &joinerScene}) e->AddTemplate("PreSyncServer", Json::parse(R"({})"));
    // Each RoomSystem ties one client to one scene. They are declared after the engines and so are
    // destroyed before them.
    RoomSystem masterRooms(masterScene, *master.client), joinerRooms(joinerScene, *joiner.client);

    GameObject* own = masterRooms.Instantiate("PreSyncServer", Vec3{0, 0, 0}, Quat{});
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "PreSyncServer(Clone)");
    master->Call(1, "SendSyncServer", RoomTarget::others);
    GameObject* seenAtCall = nullptr;
    // Looks during the delivery of the call, since a lookup after the poll would also find a copy
    // that came too late.
    joiner->Subscribe([&](const RoomEvent& e) {
        if (e.type == RT::call) seenAtCall = joinerScene.Find("PreSyncServer(Clone)");
    });
    ASSERT_TRUE(PollUntil([&] { return !Calls(joiner, "SendSyncServer").empty(); }));
    ASSERT_NE(seenAtCall, nullptr) << "the copy exists when the call that follows its creation arrives";
    // The two objects live in separate scenes; the shared network id is what links them.
    EXPECT_EQ(joinerRooms.IdOf(seenAtCall), masterRooms.IdOf(own));

    ASSERT_TRUE(master->LeaveRoom());
    ASSERT_TRUE(PollUntil([&] { return joiner.Saw(RT::otherLeft) && master->InLobby(); }));
    // Runs a frame in both scenes before the lookups, so that a removal left to the frame has been
    // carried out.
    masterScene.Frame(1.0f / 60);
    joinerScene.Frame(1.0f / 60);
    EXPECT_EQ(joinerScene.Find("PreSyncServer(Clone)", true), nullptr) << "gone with its owner";
    EXPECT_EQ(masterScene.Find("PreSyncServer(Clone)", true), nullptr) << "gone with the room left";
    EXPECT_TRUE(joiner->objects().empty());
    // The destruction came before the news of the departure.
    auto names = joiner.Names();
    // Both positions come from the same local list. If no destruction was recorded, the first one
    // is the end of the list and the comparison fails, as it should.
    auto destroyed = std::find(names.begin(), names.end(), "objectDestroyed");
    auto left = std::find(names.begin(), names.end(), "otherLeft");
    EXPECT_LT(destroyed, left);
}

TEST_F(RoomsTest, StreamsCarryTheNewestValueFromTheOwnerOnlyAndAStreamFromANonOwnerIsDropped) {
    Player& master = Connect();
    Player& joiner = Connect();
    Pair(master, joiner, "Streams");
    int id = master->Instantiate("PreSyncServer", Vec3{}, Quat{});
    ASSERT_TRUE(PollUntil([&] { return joiner->objects().count(id) == 1; }));

    // Written three times within one frame: only the newest goes out.
    for (uint8_t v : {1, 2, 3}) master->WriteStream(id, std::vector<uint8_t>(2500, v));
    std::vector<uint8_t> got;
    ASSERT_TRUE(PollUntil([&] { return joiner->ReadStream(id, got); }));
    EXPECT_EQ(got, std::vector<uint8_t>(2500, 3));
    EXPECT_FALSE(joiner->ReadStream(id, got)) << "a value is taken once";

    // The joiner's layer refuses to write another's object; a raw client that tries is dropped by
    // the server, and the master hears nothing.
    joiner->WriteStream(id, {9});
    // This peer opens a room of its own, where the object's id means nothing. The server therefore
    // reports a missing object, not a wrong owner.
    RawPeer& intruder = Raw();
    intruder.Send(rooms::client::Create{"", 2});
    ASSERT_TRUE(PollUntil([&] { return intruder.Last<rooms::server::Joined>() != nullptr; }));
    // The false sends it unreliably on the stream channel, the way streams travel.
    intruder.Send(rooms::client::Stream{static_cast<uint32_t>(id), {7, 7, 7}}, false);
    PollFor(0.2);
    // Covers both attempts, the joiner's single 9 and the raw peer's three 7s.
    EXPECT_FALSE(master->ReadStream(id, got));
    EXPECT_TRUE(ServerLogged("dropped stream: no object " + std::to_string(id) + " in the room"));
}

TEST_F(RoomsTest, AStreamForAnotherActorsObjectInTheSameRoomIsDropped) {
    Player& master = Connect();
    Player& other = Connect();
    // Three places, as the raw peer joins the room as its third member.
    ASSERT_TRUE(master->CreateRoom("Three", 3));
    ASSERT_TRUE(PollUntil([&] { return master->InRoom(); }));
    ASSERT_TRUE(other->JoinRoom("Three"));
    ASSERT_TRUE(PollUntil([&] { return other->InRoom(); }));
    int id = master->Instantiate("PreSyncServer", Vec3{}, Quat{});
    // Now the sender shares the room, so the object is found and the drop must rest on its owner.
    RawPeer& intruder = Raw("Three");
    ASSERT_TRUE(PollUntil([&] { return other->objects().count(id) == 1; }));
    intruder.Send(rooms::client::Stream{static_cast<uint32_t>(id), {7, 7, 7}}, false);
    PollFor(0.2);
    std::vector<uint8_t> got;
    // Neither the bystander nor the owner may receive the forged value.
    EXPECT_FALSE(other->ReadStream(id, got));
    EXPECT_FALSE(master->ReadStream(id, got));
    EXPECT_TRUE(ServerLogged("dropped stream: object " + std::to_string(id) + " belongs to actor " +
                             std::to_string(master->room().self)));
}

TEST_F(RoomsTest, TheSenderOfACallIsAlwaysTheOneTheServerKnows) {
    Player& master = Connect();
    ASSERT_TRUE(master->CreateRoom("Forge", 3));
    ASSERT_TRUE(PollUntil([&] { return master->InRoom(); }));
    RawPeer& forger = Raw("Forge");
    // The value is taken at once: Last points into the received list, which may move when more
    // messages come in.
    const uint32_t forgerActor = forger.Last<rooms::server::Joined>()->self;
    ASSERT_NE(static_cast<int>(forgerActor), master->room().self);

    // A call with a sender appended, and the server's own call message sent as if from a client.
    std::vector<uint8_t> appended =
        rooms::Encode(Call{1, "SendKickPlayer", rooms::CallTarget::all, TextArgument("x")});
    // Four bytes past the end of a valid call, the value 1 when read low byte first. The server
    // must refuse the whole packet instead of ignoring the tail.
    for (uint8_t b : {1, 0, 0, 0}) appended.push_back(b);
    forger.SendBytes(appended);
    forger.SendBytes(rooms::Encode(rooms::ServerMessage{rooms::server::Call{
        static_cast<uint32_t>(master->room().self), 1, "SendKickPlayer", TextArgument("y")}}));
    // The honest call goes last on the same ordered channel, so once it arrives the server has
    // dealt with both forgeries.
    forger.Send(Call{1, "SendKickPlayer", rooms::CallTarget::all, TextArgument("z")});
    ASSERT_TRUE(PollUntil([&] { return !Calls(master, "SendKickPlayer").empty(); }));
    PollFor(0.1);
    auto kicks = Calls(master, "SendKickPlayer");
    // Exactly one may get through. Its text z marks it as the honest one, and its actor is the
    // number the server gave this peer on joining.
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks.front().argument.text, "z");
    EXPECT_EQ(kicks.front().actor, static_cast<int>(forgerActor));
    EXPECT_TRUE(ServerLogged("4 bytes after the end of the message"));
}

TEST_F(RoomsTest, AClientKilledMidRaceIsDroppedAfterTheTimeOutAndTheOtherToldItLeft) {
    Player& master = Connect();
    Player& joiner = Connect();
    Pair(master, joiner, "Race");
    int own = master->Instantiate("PreSyncServer", Vec3{}, Quat{});
    int theirs = joiner->Instantiate("PreSyncClient", Vec3{}, Quat{});
    ASSERT_TRUE(PollUntil([&] { return master->objects().size() == 2 && joiner->objects().size() == 2; }));
    const int joinerActor = joiner->room().self;
    // Half a second of streams both ways, so the connection is busy when it breaks off.
    for (int frame = 0; frame < 5; ++frame) {
        master->WriteStream(own, std::vector<uint8_t>(2000, 1));
        joiner->WriteStream(theirs, std::vector<uint8_t>(2000, 2));
        PollFor(0.1);
    }

    auto killed = std::chrono::steady_clock::now();
    joiner->Abandon();
    ASSERT_TRUE(PollUntil([&] { return master.Saw(RT::otherLeft); }, 5));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // At least half the time-out, 0.4 of 0.8 seconds, must pass; a quicker departure would mean
    // that the server had been told of it instead of noticing the silence.
    EXPECT_GE(seconds, kTimeoutMilliseconds / 1000.0 * 0.5);
    EXPECT_EQ(master.Of(RT::otherLeft).front().actor, joinerActor);
    // The departed player's object goes with it, while the master's own stays.
    EXPECT_EQ(master->objects().count(theirs), 0u);
    EXPECT_EQ(master->objects().count(own), 1u);
    EXPECT_TRUE(master->IsMaster());
    EXPECT_EQ(master->room().playerCount(), 1);
    // The counts belong to the server's own thread, so they are awaited, not read once. The room
    // lives on with its remaining member.
    EXPECT_TRUE(PollUntil([&] { return server_->clientCount() == 1 && server_->roomCount() == 1; }));
    EXPECT_TRUE(ServerLogged("disconnected or timed out"));
}

TEST_F(RoomsTest, OversizedAndFloodingInputIsDroppedAndLoggedWhileOthersAreServed) {
    Player& master = Connect();
    ASSERT_TRUE(master->CreateRoom("Flood", 4));
    ASSERT_TRUE(PollUntil([&] { return master->InRoom(); }));
    RawPeer& big = Raw("Flood");
    RawPeer& flood = Raw("Flood");
    Player& c = Connect();
    Player& d = Connect();
    Pair(c, d, "Calm");

    // Too large for any field, and a name too long: each dropped whole.
    Call huge{1, "SendSyncAvatar", rooms::CallTarget::others, BytesArgument(std::vector<uint8_t>(20000, 1))};
    big.Send(huge);
    ASSERT_TRUE(PollUntil([&] { return ServerLogged("dropped a message of"); }));
    EXPECT_TRUE(ServerLogged("bytes, the limit is " + std::to_string(rooms::kMaxClientPacketBytes)));
    PollFor(1.1);  // the next drop of this client is logged again
    // One character over the limit of 64, in a packet small enough to pass the size check.
    big.Send(Call{1, std::string(65, 'm'), rooms::CallTarget::others, {}});
    ASSERT_TRUE(PollUntil([&] { return ServerLogged("method name of 65 bytes, the limit is 64"); }));

    // A flood of calls: the first burst is relayed, the rest dropped and counted.
    for (int i = 0; i < 400; ++i) flood.Send(Call{1, "Spam", rooms::CallTarget::others, TextArgument("x")});
    ASSERT_TRUE(PollUntil([&] { return ServerLogged("dropped call: over the rate of 60 a second"); }));
    PollFor(0.3);
    size_t spam = Calls(master, "Spam").size();
    // The bounds are wide because the number let through depends on timing. Fewer than 250 of 400
    // relayed means more than 150 dropped, which carries the check of the dropped count below.
    EXPECT_GE(spam, 100u);
    EXPECT_LT(spam, 250u);

    // Meanwhile the others are served.
    c->Call(1, "SendStartGame", RoomTarget::all);
    ASSERT_TRUE(PollUntil([&] { return !Calls(d, "SendStartGame").empty(); }));
    EXPECT_TRUE(Calls(master, "SendSyncAvatar").empty());
    EXPECT_GT(server_->droppedCount(), 100u);
}

TEST_F(RoomsTest, AConnectionThatSkipsItsHelloIsClosed) {
    // Made directly, since Raw would say hello for it. The fixture does not know this peer, so
    // each condition below has to poll it.
    RawPeer rude(address_);
    ASSERT_TRUE(PollUntil([&] {
        rude.Poll();
        return rude.connected;
    }));
    rude.Send(rooms::client::Join{"Anything"});
    // The server must end the connection itself; the peer only waits and never asks to disconnect.
    ASSERT_TRUE(PollUntil([&] {
        rude.Poll();
        return rude.closed;
    }));
    EXPECT_TRUE(ServerLogged("sent before the hello; the connection is closed"));
}

}  // namespace
}  // namespace tb::testing
