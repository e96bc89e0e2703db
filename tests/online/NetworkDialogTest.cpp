// The named-room dialog and the room dialog on the shipped game scene, against a real room server:
// the lobby list, the name checks, create, join by name or from the list, the refusals, and the
// room dialog of the master and of the joiner.

#include <set>

#include "platform/ui/Selectable.h"
#include "tests/online/OnlineFixture.h"

namespace tb::testing {
namespace {

// Drives the lobby and room dialogs through button presses and typed names, then checks the
// labels, the buttons' state and the room service's own view of the lobby. SetUp reaches the lobby
// through the find-opponent dialog, which leaves one created room in the game's event count before
// a test begins. Test peers play the other games and answer only when a test tells them to, so
// each exchange stops where the test needs it. The dialog's objects and the service are shared
// state, so a step that sends a request waits for its result before the next one relies on it.
class NetworkDialogTest : public OnlineTest {
protected:
    void SetUp() override {
        LoadOnline();
        // A fatal failure inside LoadOnline returns only from LoadOnline, so it has to be checked
        // here before the page is used.
        if (HasFatalFailure()) return;
        // The way in: the find-opponent dialog connects, its rooms button opens this dialog.
        page->ButtonOnlineClick();
        ASSERT_TRUE(Until([] { return service().InRoom(); }));
        ASSERT_TRUE(Press("ButtonRooms"));
        // The rooms button also gives up the room just made, and the tests need the lobby because
        // creating and joining start from there.
        ASSERT_TRUE(Until([] { return service().InLobby(); }));
        ASSERT_TRUE(Shown(page->networkBox));
        ASSERT_FALSE(Shown(page->findOpponentsBox));
    }
    // Collects the visible rows in child order. The child named "Item" is left out, and so are
    // rows already marked for destruction but still attached, which would otherwise be counted
    // beside their replacements during a rebuild.
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        for (GameObject* child : network->contentListRoom->children()) {
            if (child->name != "Item" && child->activeSelf() && !child->isDestroying()) out.push_back(child);
        }
        return out;
    }
    static std::string Label(GameObject* entry, const char* child) {
        for (GameObject* c : entry->children()) {
            if (c->name == child) return c->GetComponent<Text>()->text;
        }
        return "<none>";
    }
    // Any value of input other than "play" writes to the room name field.
    void Type(const char* input, const std::string& text) {
        (std::string(input) == "play" ? network->inputNamePlay : network->inputNameRoom)->SetText(text);
    }
    bool Interactable(const Handle<GameObject>& button) const {
        return button->GetComponent<Selectable>()->interactable;
    }
    // A hidden box reads as an empty string whatever text it still holds, so one comparison covers
    // both visibility and wording.
    std::string QuickMessage() const {
        return Shown(network->quickMessageBox) ? network->textContentMessage->text : "";
    }
};

TEST_F(NetworkDialogTest, TheLobbyShowsTenOfTwelveRoomsRebuiltWhileOutOfARoomAndAnEntryJoinsItsRoom) {
    // Either state is valid here, since the first list may or may not have been shown yet.
    EXPECT_TRUE(Shown(network->loadingTextA) || Shown(network->contentFullA));
    std::vector<Peer*> hosts;
    for (int i = 1; i <= 12; ++i) {
        Peer& p = AddPeer();
        ASSERT_TRUE(p->CreateRoom("Room" + std::to_string(100 + i), 2));
        // The pointer is used after later AddPeer calls, so peers must keep their address as more
        // are added.
        hosts.push_back(&p);
    }
    ASSERT_TRUE(Until([] { return service().roomList().size() == 12; }));
    // The service knows all twelve rooms before the dialog does; the wait gives the dialog time to
    // rebuild its rows.
    GameSeconds(3.1f);
    EXPECT_TRUE(Shown(network->contentFullA));
    EXPECT_FALSE(Shown(network->loadingTextA));
    std::vector<GameObject*> entries = Entries();
    ASSERT_EQ(entries.size(), 10u);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows follow the service's order, so the ten shown are the first ten of its list.
        EXPECT_EQ(Label(entries[i], "Name"), service().roomList()[i].name);
        EXPECT_EQ(Label(entries[i], "Member"), "1/2");
        EXPECT_EQ(entries[i]->GetComponent<ButtonRoom>()->nameRoom, service().roomList()[i].name);
    }

    // An entry joins its room; the room's master answers as the other game does.
    const std::string chosen = entries[2]->GetComponent<ButtonRoom>()->nameRoom;
    Peer* host = nullptr;
    for (Peer* p : hosts) host = (*p)->room().name == chosen ? p : host;
    ASSERT_NE(host, nullptr);
    Type("play", "Alice");
    entries[2]->GetComponent<ButtonRoom>()->ClickButton();
    ASSERT_TRUE(Until([&] { return host->LastCall("AskJoinRoom") != nullptr; }));
    // The text splits at the semicolon into two names, and the one that is not this player's,
    // Carol, becomes the competitor.
    host->Send("SendJoinRoom", RoomTarget::others, TextArgument("Carol;Alice"));
    ASSERT_TRUE(Until([] { return Modules::listNamePlayer.size() == 2; }));
    ASSERT_TRUE(Shown(page->roomBox)) << "the room dialog opens on the joiner's side";
    EXPECT_EQ(room->textTitleMessage->text, chosen + " (2/2)");
    EXPECT_EQ(room->nameCompetitor->text, "Carol");
    // The room is full at 2/2, yet both buttons stay disabled because this player is not the
    // master.
    EXPECT_FALSE(Interactable(room->butKick));
    EXPECT_FALSE(Interactable(room->butStart));

    // In a room the list stays as it was.
    const std::vector<GameObject*> before = Entries();
    GameSeconds(3.5f);
    // Compares object addresses, so a rebuild with identical labels would fail too.
    EXPECT_EQ(Entries(), before);

    // The room dialog's cross leaves the room, and the list is rebuilt again.
    ASSERT_TRUE(Press("ButtonCloseRoom"));
    ASSERT_TRUE(Until([] { return service().InLobby(); }));
    EXPECT_FALSE(Shown(page->roomBox));
    GameSeconds(3.1f);
    const std::vector<GameObject*> rebuilt = Entries();
    EXPECT_EQ(rebuilt.size(), 10u);
    // The old rows may be gone by now, so their addresses are compared but never followed. One
    // differing address is enough.
    EXPECT_TRUE(std::set<GameObject*>(rebuilt.begin(), rebuilt.end()) !=
                std::set<GameObject*>(before.begin(), before.end()));
}

TEST_F(NetworkDialogTest, NamesAreTrimmedEmptyOnesRefusedAndTheMastersRoomDialogKicksAndStarts) {
    Text* placeholder = network->inputNamePlay->placeholder->GetComponent<Text>();
    // Taken before the refusal, which turns the placeholder red for about a second.
    const Color normal = placeholder->color;
    Type("play", "   ");
    Type("room", "Den");
    ASSERT_TRUE(Press("ButtonCreateRoom"));
    EXPECT_EQ(placeholder->color, (Color{1, 0, 0, 1}));
    GameSeconds(1.2f);
    EXPECT_EQ(placeholder->color, normal);
    EXPECT_TRUE(service().InLobby()) << "nothing is asked for with an empty name";
    EXPECT_EQ(GameCount(RoomEventType::createdRoom), 1) << "only the find-opponent dialog's room so far";

    Type("play", "  Alice  ");
    Type("room", " Den ");
    ASSERT_TRUE(Press("ButtonCreateRoom"));
    EXPECT_EQ(Modules::namePlayOnline, "Alice");
    EXPECT_EQ(Modules::nameRoomOnline, "Den");
    EXPECT_EQ(Saved("NetworkNamePlay"), "Alice");
    ASSERT_TRUE(Until([] { return service().InRoom(); }));
    EXPECT_EQ(service().room().name, " Den ") << "the room is made under the name as typed";
    ASSERT_TRUE(Shown(page->roomBox));
    // One of the two spaces before the count belongs to the typed name " Den ", the other
    // separates name and count.
    EXPECT_EQ(room->textTitleMessage->text, " Den  (1/2)");
    EXPECT_EQ(room->nameCompetitor->text, "COMPETITOR");
    EXPECT_FALSE(Interactable(room->butKick));
    EXPECT_FALSE(Interactable(room->butStart));

    Peer& bob = AddPeer();
    PeerJoins(bob, "Bob");
    EXPECT_EQ(room->textTitleMessage->text, " Den  (2/2)");
    EXPECT_EQ(room->nameCompetitor->text, "Bob");
    EXPECT_TRUE(Interactable(room->butKick));
    EXPECT_TRUE(Interactable(room->butStart));

    ASSERT_TRUE(Press("ButtonStart"));
    // Bob does not answer this handshake, so no race starts and the kick below still finds him in
    // the room.
    ASSERT_TRUE(Until([&] { return bob.LastCall("SendSyncServer") != nullptr; }));
    ASSERT_TRUE(Press("ButtonKick"));
    ASSERT_TRUE(Until([&] { return bob.LastCall("SendKickPlayer") != nullptr; }));
    EXPECT_EQ(bob.LastCall("SendKickPlayer")->argument.text, "Bob");
    ASSERT_TRUE(bob->LeaveRoom());  // the kicked game leaves; the master follows
    ASSERT_TRUE(Until([] { return service().InLobby(); }));
    EXPECT_FALSE(Shown(page->roomBox));
    EXPECT_TRUE(Modules::listNamePlayer.empty());
}

TEST_F(NetworkDialogTest, RefusedRequestsShowTheirMessageForASecond) {
    Peer& bob = AddPeer();
    ASSERT_TRUE(bob->CreateRoom("Taken", 2));
    ASSERT_TRUE(Until([&] { return bob->InRoom(); }));
    Peer& carol = AddPeer();
    // Bob and Carol fill both places, which serves two cases below: joining by name meets a full
    // room, and a random join finds none open.
    ASSERT_TRUE(carol->JoinRoom("Taken"));  // full from now on
    ASSERT_TRUE(Until([&] { return carol->InRoom(); }));
    Type("play", "Alice");
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* message;
    };
    const Case cases[] = {
        {"a room name in use", [&] { Type("room", "Taken"), network->ButtonCreateRoom(); },
         MessageNetwork::kRoomExists},
        {"a full room", [&] { network->ButtonJoinSelect("Taken"); }, MessageNetwork::kRoomStarted},
        {"no open room", [&] { network->ButtonJoinRandom(); }, MessageNetwork::kNoRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        ASSERT_TRUE(Until([&] { return QuickMessage() == c.message; }));
        EXPECT_TRUE(service().InLobby());
        GameSeconds(1.1f);
        // The box must be hidden again before the next case, or an old message could pass for the
        // new one.
        EXPECT_EQ(QuickMessage(), "");
    }
    // In the find-opponent dialog the same failure creates a room; the single one counted here
    // dates from SetUp.
    EXPECT_FALSE(Shown(page->findOpponentsBox)) << "a failed random join here makes no room";
    EXPECT_EQ(GameCount(RoomEventType::createdRoom), 1);
}

TEST_F(NetworkDialogTest, TheRankingTabWaitsWithItsLoadingLabelAndTheRoomsTabComesBack) {
    ASSERT_TRUE(Press("ButtonTabRanking"));
    EXPECT_FALSE(Shown(network->panelNetwork));
    EXPECT_TRUE(Shown(network->panelRanking));
    EXPECT_TRUE(Shown(network->loadingTextB));
    EXPECT_FALSE(Shown(network->contentFullB));
    ASSERT_TRUE(Press("ButtonTabRooms"));
    EXPECT_TRUE(Shown(network->panelNetwork));
    EXPECT_FALSE(Shown(network->panelRanking));
    ASSERT_TRUE(Press("ButtonCloseNetwork"));
    ASSERT_TRUE(Until([&] { return !Shown(page->networkBox); }));
    // Closing the dialog hides it but keeps the connection in the lobby.
    EXPECT_TRUE(service().InLobby());
}

}  // namespace
}  // namespace tb::testing
