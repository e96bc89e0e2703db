// The find-opponent dialog and the room manager on the shipped game scene, against a real room
// server: matchmaking, the name and picture exchange, the 3-2-1 count, the master's handshake,
// leaving, and calls that only the right player may send.

#include <algorithm>

#include "platform/render/JpegCodec.h"
#include "platform/render/Texture.h"
#include "tests/online/OnlineFixture.h"

namespace tb::testing {
namespace {

class FindOpponentTest : public OnlineTest {
protected:
    void SetUp() override {
        LoadOnline();
        if (HasFatalFailure()) return;
        Modules::namePlayOnline = "Alice";
    }
    Text* Digit() const { return find->numLoading.Get(); }
    bool CountingFrom3() const {
        return Digit() && Digit()->gameObject()->activeSelf() && Digit()->text == "3";
    }
    // Out of the room, the dialog hidden, and no handshake or race for the seconds the count had left.
    void ExpectBackAtTheMenuWithoutARace(const Peer& other) {
        ASSERT_TRUE(Until([] { return service().InLobby(); }));
        ASSERT_TRUE(Until([&] { return !Shown(page->findOpponentsBox); }));
        GameSeconds(4);
        EXPECT_FALSE(Modules::startViewOnline);
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_TRUE(Modules::listNamePlayer.empty());
        EXPECT_EQ(other.LastCall("SendSyncServer"), nullptr);
        EXPECT_TRUE(service().InLobby()) << "no room is asked for again";
    }
    // Calls the game sent the peer.
    static int FromGame(const Peer& peer) {
        int n = 0;
        for (const RoomEvent& e : peer.events)
            n += e.type == RoomEventType::call && e.actor != peer.client->room().self;
        return n;
    }
};

TEST_F(FindOpponentTest, AWaitingPlayerIsJoinedBothCountDownAndTheMastersHandshakeStartsBothRuns) {
    OpenAndWaitAlone();
    EXPECT_EQ(GameCount(RoomEventType::randomJoinFailed), 1);
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Alice"}));
    EXPECT_TRUE(find->iconLoading->activeSelf());

    Peer& bob = AddPeer();
    ASSERT_TRUE(bob->JoinRandomRoom());  // the other player's dialog finds the waiting room
    ASSERT_TRUE(Until([&] { return bob->InRoom(); }));
    EXPECT_EQ(bob->room().name, service().room().name);
    bob.Send("AskJoinRoom", RoomTarget::master, TextArgument("Bob"));
    ASSERT_TRUE(Until([&] { return bob.LastCall("SendJoinRoom") != nullptr; }));
    EXPECT_EQ(bob.LastCall("SendJoinRoom")->argument.text, "Alice;Bob");
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Alice", "Bob"}));

    // Both see two players: pictures go both ways and the digit starts at 3.
    ASSERT_TRUE(Until([&] { return CountingFrom3(); }));
    EXPECT_FALSE(find->iconLoading->activeSelf());
    bob.Send("SendNullAvatar", RoomTarget::others);
    ASSERT_TRUE(Until([&] { return bob.LastCall("SendNullAvatar") || bob.LastCall("SendSyncAvatar"); }));

    std::vector<std::string> digits;
    ASSERT_TRUE(Until([&] {
        if (digits.empty() || digits.back() != Digit()->text) digits.push_back(Digit()->text);
        return bob.LastCall("SendSyncServer") != nullptr;
    }));
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1", "0"}));
    // The room's state comes back from the server a moment after the master closed it.
    EXPECT_TRUE(Until([&] { return !service().room().open; }))
        << "the master closes the room as the handshake starts";
    ASSERT_NE(manager->syncWrite.Get(), nullptr);
    EXPECT_EQ(manager->syncWrite->name, "PreSyncServer(Clone)");
    EXPECT_FALSE(Modules::startViewOnline);

    PeerAnswersHandshake(bob);
    ASSERT_TRUE(Until([] { return Modules::startViewOnline; }));
    ASSERT_TRUE(Until([&] { return bob.LastCall("SendStartGame") != nullptr; }));
    ASSERT_NE(manager->syncRead.Get(), nullptr);
    EXPECT_EQ(manager->syncRead->name, "PreSyncClient(Clone)");
    EXPECT_FALSE(Shown(page->findOpponentsBox));
    // The handshake as the master saw it, its own start call included (it goes to everyone).
    std::vector<std::string> calls = GameCalls();
    calls.erase(std::remove(calls.begin(), calls.end(), "SendNullAvatar"), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"AskJoinRoom", "SendSyncClient", "SendStartGame"}));
    ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
}

TEST_F(FindOpponentTest, TheJoinerAsksTheMasterTakesItsListAndAnswersTheHandshake) {
    Peer& carol = AddPeer();
    ASSERT_TRUE(carol->CreateRoom("", 2));
    ASSERT_TRUE(Until([&] { return carol->InRoom(); }));
    page->ButtonOnlineClick();
    ASSERT_TRUE(Until([&] { return carol.LastCall("AskJoinRoom") != nullptr; }));
    EXPECT_FALSE(service().IsMaster());
    EXPECT_EQ(carol.LastCall("AskJoinRoom")->argument.text, "Alice");
    // A name with ";" comes back as two entries: the list travels as one text.
    carol.Send("SendJoinRoom", RoomTarget::others, TextArgument("Carol;Alice;x"));
    ASSERT_TRUE(Until([] { return Modules::listNamePlayer.size() == 3; }));
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Carol", "Alice", "x"}));

    // The picture: a 128 x 128 JPEG shows as the opponent's, and ours goes the other way.
    Texture picture(40, 30);
    std::string error;
    const std::vector<uint8_t> jpeg = Jpeg::EncodeTexture(picture, 128, 128, 75, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    carol.Send("SendSyncAvatar", RoomTarget::others, BytesArgument(jpeg));
    ASSERT_TRUE(Until([] { return Modules::fbEnemyAvatar.runtimeTexture != nullptr; }));
    EXPECT_EQ(Modules::fbEnemyAvatar.runtimeTexture->width(), 128);
    EXPECT_EQ(find->enemyAvatar->sprite, Modules::fbEnemyAvatar);
    ASSERT_TRUE(Until([&] { return carol.LastCall("SendNullAvatar") != nullptr; }))
        << "a player without a picture says so";

    // The master's side of the handshake; the joiner waits for its object, then answers.
    ASSERT_NE(carol->Instantiate("PreSyncServer", {0, 0, 0}, Quat{}), 0);
    carol.Send("SendSyncServer", RoomTarget::others);
    ASSERT_TRUE(Until([&] { return carol.LastCall("SendSyncClient") != nullptr; }));
    ASSERT_NE(manager->syncRead.Get(), nullptr);
    EXPECT_EQ(manager->syncRead->name, "PreSyncServer(Clone)");
    ASSERT_NE(manager->syncWrite.Get(), nullptr);
    EXPECT_EQ(manager->syncWrite->name, "PreSyncClient(Clone)");
    carol.Send("SendStartGame", RoomTarget::all);
    ASSERT_TRUE(Until([] { return Modules::startViewOnline; }));
    EXPECT_FALSE(Shown(page->findOpponentsBox));
}

TEST_F(FindOpponentTest, OnlyTheRightPlayerMaySendEachCall) {
    OpenAndWaitAlone();
    Peer& mallory = AddPeer();
    PeerJoins(mallory, "Mallory");
    find->CancelSteps();  // no count-down meanwhile: only the forged calls could make the game send
    ASSERT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Alice", "Mallory"}));
    Log::SetQuiet(true);
    struct Forged {
        const char* method;
        RoomTarget target;
        RoomArgument argument;
    };
    const Forged forged[] = {
        {"SendKickPlayer", RoomTarget::others, TextArgument("Alice")},
        {"SendJoinRoom", RoomTarget::others, TextArgument("Eve;Mallory")},
        {"SendStartGame", RoomTarget::all, {}},
        {"SendSyncServer", RoomTarget::others, {}},
        {"SendSyncClient", RoomTarget::master, {}},  // no handshake asked for it yet
        {"AskJoinRoom", RoomTarget::master, TextArgument("Mallory again")},
    };
    for (const Forged& f : forged) {
        SCOPED_TRACE(f.method);
        const size_t before = GameCalls().size();
        const int answers = FromGame(mallory);
        mallory.Send(f.method, f.target, f.argument);
        ASSERT_TRUE(Until([&] { return GameCalls().size() > before; }));
        GameSeconds(0.1f);
        EXPECT_TRUE(service().InRoom());
        EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Alice", "Mallory"}));
        EXPECT_FALSE(Modules::startViewOnline);
        EXPECT_EQ(manager->syncWrite.Get(), nullptr);
        EXPECT_EQ(FromGame(mallory), answers) << "nothing answers a forged call";
    }
    // A picture that claims too many pixels is ignored; the dialog keeps searching.
    std::string error;
    std::vector<uint8_t> rgba(600 * 8 * 4, 200);
    const std::vector<uint8_t> wide = Jpeg::Encode(rgba.data(), 600, 8, 75, error);
    const std::vector<uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x12};
    for (const auto* bytes : {&wide, &garbage}) {
        const size_t before = GameCalls().size();
        mallory.Send("SendSyncAvatar", RoomTarget::others, BytesArgument(*bytes));
        ASSERT_TRUE(Until([&] { return GameCalls().size() > before; }));
        EXPECT_FALSE(Modules::fbEnemyAvatar.hasPicture());
    }
    Log::SetQuiet(false);
}

TEST_F(FindOpponentTest, BothRandomJoinsFailingMakeOneRoomEachAndNoSecondRequest) {
    Peer& bob = AddPeer();
    page->ButtonOnlineClick();           // the dialog asks for a random room at once ...
    ASSERT_TRUE(bob->JoinRandomRoom());  // ... and so does the other player, before either room exists
    ASSERT_TRUE(Until([&] { return service().InRoom() && bob.Count(RoomEventType::randomJoinFailed) == 1; }));
    ASSERT_TRUE(bob->CreateRoom("", 2));
    ASSERT_TRUE(Until([&] { return bob->InRoom(); }));
    GameSeconds(4);
    EXPECT_EQ(GameCount(RoomEventType::randomJoinFailed), 1);
    EXPECT_EQ(GameCount(RoomEventType::createdRoom), 1);
    EXPECT_EQ(service().room().playerCount(), 1);
    EXPECT_NE(service().room().name, bob->room().name);
    EXPECT_TRUE(find->iconLoading->activeSelf()) << "each waits alone in its own room";
}

TEST_F(FindOpponentTest, ClosingDuringTheCountDownLeavesAndTheOtherPlayerGoesBackToTheMenu) {
    OpenAndWaitAlone();
    Peer& bob = AddPeer();
    PeerJoins(bob, "Bob");
    ASSERT_TRUE(Until([&] { return CountingFrom3(); }));
    ASSERT_TRUE(UISystem::Of(engine)->Click("ButtonCloseFind"));
    EXPECT_TRUE(find->isClose);
    ASSERT_TRUE(Until([&] { return bob.Count(RoomEventType::otherLeft) == 1; }));
    ExpectBackAtTheMenuWithoutARace(bob);
}

TEST_F(FindOpponentTest, TheOtherPlayerLeavingDuringTheCountDownTakesThisOneBackToTheMenu) {
    OpenAndWaitAlone();
    Peer& bob = AddPeer();
    PeerJoins(bob, "Bob");
    ASSERT_TRUE(Until([&] { return CountingFrom3(); }));
    ASSERT_TRUE(bob->LeaveRoom());
    ExpectBackAtTheMenuWithoutARace(bob);
}

TEST_F(FindOpponentTest, ClosingBeforeTheRoomIsMadeLeavesItTheMomentItIsReported) {
    // Closed in the same moment the create goes out: this listener runs after the manager's.
    bool closedWhileCreating = false;
    const int listener = service().Subscribe([&](const RoomEvent& e) {
        if (e.type != RoomEventType::randomJoinFailed) return;
        closedWhileCreating = manager->pendingCreate() == RoomRequester::findOpponent;
        find->ButtonCloseBox();
    });
    page->ButtonOnlineClick();
    ASSERT_TRUE(Until([&] { return GameCount(RoomEventType::randomJoinFailed) == 1; }));
    EXPECT_TRUE(closedWhileCreating);
    ASSERT_TRUE(Until([&] { return GameCount(RoomEventType::leftRoom) == 1; }));
    EXPECT_TRUE(service().InLobby());
    GameSeconds(2);
    EXPECT_EQ(GameCount(RoomEventType::createdRoom), 1);
    EXPECT_TRUE(service().InLobby());
    service().Unsubscribe(listener);
}

TEST_F(FindOpponentTest, ReopeningAfterARaceNeedsNoNewConnectionAndAsksOnceForARandomRoom) {
    OpenAndWaitAlone();
    Peer& bob = AddPeer();
    PeerJoins(bob, "Bob");
    PeerAnswersHandshake(bob);
    ASSERT_TRUE(Until([] { return Modules::startViewOnline; }));
    ASSERT_TRUE(bob->LeaveRoom());  // the other player crashed: this one wins, and leaves too
    ASSERT_TRUE(Until([] { return service().InLobby(); }));
    EXPECT_TRUE(Modules::listNamePlayer.empty());
    EXPECT_EQ(manager->syncWrite.Get(), nullptr);
    EXPECT_EQ(manager->syncRead.Get(), nullptr);
    Modules::startViewOnline = false;  // the result dialog's end of the race
    page->ResetGame();
    ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::menu; }), 0);

    const int failures = GameCount(RoomEventType::randomJoinFailed);
    page->ButtonOnlineClick();
    ASSERT_TRUE(Until([] { return service().InRoom(); }));
    GameSeconds(3);
    EXPECT_EQ(GameCount(RoomEventType::connected), 1);
    EXPECT_EQ(GameCount(RoomEventType::randomJoinFailed), failures + 1);
    EXPECT_EQ(GameCount(RoomEventType::createdRoom), 2);
}

TEST_F(FindOpponentTest, ACrashAFallOutOfTheWorldOrALostConnectionEndsTheRaceAndTheOpponentLearnsOfIt) {
    // The hero's room steps as the game wires them (the page's fixture puts them aside).
    HeroController::hooks().cancelRoom = installedHeroHooks.cancelRoom;
    HeroController::hooks().resetRoom = installedHeroHooks.resetRoom;
    struct Case {
        const char* what;
        std::function<void(HeroController&)> end;
        int failures;  // races given up, sent with the next score
    };
    const Case cases[] = {
        {"a crash", [](HeroController& hero) { hero.ShowBoxSaveMe(); }, 0},
        {"a fall out of the world",
         [](HeroController& hero) {
             hero.transform().SetPosition({0, -60, 0});
         },
         0},
        // Last: there is no lobby after it.
        {"a lost connection", [this](HeroController&) { manager->DisconectNetwork(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAndWaitAlone();
        Peer& bob = AddPeer();
        PeerJoins(bob, "Bob");
        PeerAnswersHandshake(bob);
        ASSERT_TRUE(Until([] { return Modules::startViewOnline; }));
        ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
        ASSERT_NE(Hero(), nullptr);
        c.end(*Hero());
        ASSERT_TRUE(Until([&] { return bob.Count(RoomEventType::otherLeft) == 1; }));
        ASSERT_TRUE(Until([] { return !service().InRoom(); }));
        EXPECT_TRUE(Modules::listNamePlayer.empty());
        EXPECT_EQ(manager->syncWrite.Get(), nullptr);
        EXPECT_EQ(Modules::failNow, c.failures);
        if (!service().IsConnected()) break;
        // Back to the menu for the next case, as the result dialog's button does.
        bob->LeaveRoom();
        Modules::startViewOnline = false;
        page->ResetGame();
        ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::menu; }), 0);
    }
}

TEST(JpegCodec, PicturesTravelAndBadOnesAreRefusedBeforeDecoding) {
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 250, rgba[i + 1] = 10, rgba[i + 2] = 10, rgba[i + 3] = 255;
    std::string error;
    const std::vector<uint8_t> jpeg = Jpeg::Encode(rgba.data(), 16, 8, 75, error);
    ASSERT_FALSE(jpeg.empty()) << error;
    Texture texture(1, 1);
    ASSERT_TRUE(Jpeg::LoadInto(texture, jpeg.data(), jpeg.size(), {}, error)) << error;
    EXPECT_EQ(texture.width(), 16);
    EXPECT_EQ(texture.height(), 8);
    EXPECT_GT(texture.GetPixel(3, 3).r, 0.9f);

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        Jpeg::Limits limits;
    };
    const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3));
    const Bad bads[] = {
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a'}, {}},
        {"damaged", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x01}, {}},
        {"over the byte limit", jpeg, {jpeg.size() - 1, 512}},
        {"over the side limit", jpeg, {64 * 1024, 15}},
        {"cut short", cut, {}},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        error.clear();
        Texture kept(2, 2);
        EXPECT_FALSE(Jpeg::LoadInto(kept, b.bytes.data(), b.bytes.size(), b.limits, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(kept.width(), 2);
    }
}

}  // namespace
}  // namespace tb::testing
