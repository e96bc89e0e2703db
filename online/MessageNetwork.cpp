/*
 * Runs a dialog with two tabs, the open rooms and the multiplayer ranking. CallStart fills the
 * fields and starts UpdateRooms, which repeats and rebuilds the room list once the service is
 * connected. The room buttons check and save the names before asking the room manager, and a
 * refusal, whether immediate or reported later through ShowRefusal, ends in the same short
 * message. The ranking tab works in stages: StartLoadRanking asks for the score to be posted,
 * PostDataMultiplayer waits for statusPost, and GetDataMultiplayer then fetches and fills the
 * list.
 */
#include "online/MessageNetwork.h"

#include <algorithm>
#include <vector>

#include "flow/DialogSupport.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "social/ScoreService.h"
#include "state/Modules.h"
#include "text/LanguageLabels.h"

namespace tb {
namespace {

// The tint a field's hint takes for one second after an empty name was refused.
const Color kRefusedRed{1, 0, 0, 1};

// Cuts white space at both ends and keeps it inside. In "  Ann " the first letter is at 2 and the
// last at 4, so 4 - 2 + 1 = 3 characters are kept; a text of spaces alone gives "".
std::string Trim(const std::string& text) {
    const char* spaces = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// Null when the field is unset, has no placeholder, or the placeholder carries no Text; callers
// test for it.
Text* PlaceholderText(const Handle<InputField>& input) {
    return input && input->placeholder ? input->placeholder->GetComponent<Text>() : nullptr;
}

void Show(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Looks at direct children only and stops at the first of that name, so deeper texts of a row are
// not found.
Text* ChildText(GameObject* parent, const char* name) {
    for (GameObject* child : parent->children()) {
        if (child->name == name) return child->GetComponent<Text>();
    }
    return nullptr;
}

}  // namespace

void MessageNetwork::CallStart() {
    // The tabs, the fields' hints and the buttons read in the language of the moment it opens.
    if (auto* labels = GetComponent<LanguageLabels>()) labels->ChangeAllLanguage();
    if (inputNamePlay) inputNamePlay->SetText(Modules::namePlayOnline);
    if (inputNameRoom) inputNameRoom->SetText(Modules::nameRoomOnline);
    // Remembered here for ReturnColorPlay and ReturnColorRoom, which put these colours back after
    // a refusal.
    if (Text* text = PlaceholderText(inputNamePlay)) originColorPlay = text->color;
    if (Text* text = PlaceholderText(inputNameRoom)) originColorRoom = text->color;
    Show(contentFullA, false);
    Show(loadingTextA, true);
    if (loadingTextA) CallByName(loadingTextA.Get(), "TextLoading", "CallStart");
    // Reopening the dialog would otherwise add a second repeating refresh beside the first. The
    // new one runs at once and then every three seconds.
    CancelInvoke("UpdateRooms");
    InvokeRepeating("UpdateRooms", 0, 3);
}

// Does nothing until the service is connected, so the loading label stays up meanwhile. After that
// it rebuilds the whole list on each run instead of comparing it with the last one.
void MessageNetwork::UpdateRooms() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!manager || !manager->service().IsConnected()) return;
    RoomService& rooms = manager->service();
    // The swap from loading label to content happens on the first connected run; later runs find
    // the label inactive and skip it.
    if (loadingTextA && loadingTextA->activeSelf()) {
        Show(contentFullA, true);
        Show(loadingTextA, false);
    }
    // Inside a room the list is left as it stands.
    if (rooms.InRoom() || !contentListRoom) return;
    GameObject* item = nullptr;
    for (GameObject* child : contentListRoom->children()) {
        // The child named "Item" is the template the rows are copied from, so it must survive the
        // clearing; the rows of the previous run go.
        if (child->name == "Item") {
            item = child;
        } else {
            engine().Destroy(child);
        }
    }
    if (!item) {
        Log::Error("MessageNetwork: the room list has no entry template named \"Item\"");
        return;
    }
    // Switched on while it is copied so that the rows come out active, and off again after the
    // loop so that the template is not seen as a room.
    item->SetActive(true);
    const std::vector<RoomListEntry>& list = rooms.roomList();
    // Limits the rows to kMaxRoomsShown; rooms past it in the service's order are not shown. An
    // empty list simply gives no rows.
    const size_t shown = std::min(list.size(), static_cast<size_t>(kMaxRoomsShown));
    for (size_t i = 0; i < shown; ++i) {
        GameObject* entry = engine().Instantiate(*item, contentListRoom.Get());
        if (!entry) continue;
        // Players over the limit, for example "1/2". A row lacking one of these children just goes
        // without that text.
        if (Text* member = ChildText(entry, "Member"))
            member->text = std::to_string(list[i].players) + "/" + std::to_string(list[i].limit);
        if (Text* name = ChildText(entry, "Name")) name->text = list[i].name;
        // The row's button keeps the room's name, since its index means nothing once the list is
        // rebuilt.
        if (auto* button = entry->GetComponent<ButtonRoom>()) button->nameRoom = list[i].name;
    }
    item->SetActive(false);
}

// Returns whether there is a usable player name, saving it trimmed if so. An empty one saves
// nothing and turns the hint red for one second; an unset field counts as empty.
bool MessageNetwork::CheckAndSavePlay() {
    const std::string name = inputNamePlay ? Trim(inputNamePlay->text) : "";
    if (name.empty()) {
        if (Text* text = PlaceholderText(inputNamePlay)) text->color = kRefusedRed;
        Invoke("ReturnColorPlay", 1);
        return false;
    }
    Modules::namePlayOnline = name;
    Modules::SaveNetworkNamePlay();
    return true;
}

// The same rule for the room's name, with its own field, colour and timer, so both hints can be
// red at once.
bool MessageNetwork::CheckAndSaveRoom() {
    const std::string name = inputNameRoom ? Trim(inputNameRoom->text) : "";
    if (name.empty()) {
        if (Text* text = PlaceholderText(inputNameRoom)) text->color = kRefusedRed;
        Invoke("ReturnColorRoom", 1);
        return false;
    }
    Modules::nameRoomOnline = name;
    Modules::SaveNetworkNameRoom();
    return true;
}

void MessageNetwork::ReturnColorPlay() {
    if (Text* text = PlaceholderText(inputNamePlay)) text->color = originColorPlay;
}

void MessageNetwork::ReturnColorRoom() {
    if (Text* text = PlaceholderText(inputNameRoom)) text->color = originColorRoom;
}

void MessageNetwork::ButtonCreateRoom() {
    // Both checks run before either result is tested, so two empty fields both turn red on one
    // press. Joining the calls with && would skip the second. A valid name is saved even when the
    // other is refused.
    const bool play = CheckAndSavePlay();
    const bool room = CheckAndSaveRoom();
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!play || !room || !manager) return;
    // The field can be read without a test here, because an unset one has already failed
    // CheckAndSaveRoom. False from the manager means a refusal on the spot.
    if (!manager->CreateRoom(inputNameRoom->text, RoomRequester::network)) ShowQuickMessage(kRoomExists, 1);
}

void MessageNetwork::ButtonJoinRandom() {
    NetworkMagnager* manager = NetworkMagnager::Current();
    // The name is checked before the manager, so an empty one is marked even in a scene without a
    // manager.
    if (!CheckAndSavePlay() || !manager) return;
    if (!manager->JoinRandomRoom(RoomRequester::network)) ShowQuickMessage(kNoRoom, 1);
}

void MessageNetwork::ButtonJoinSelect(std::string nameRoom) {
    NetworkMagnager* manager = NetworkMagnager::Current();
    if (!CheckAndSavePlay() || !manager) return;
    // The list can be up to three seconds old, so the chosen room may have changed since it was
    // drawn; a refusal is shown to the player.
    if (!manager->JoinRoom(nameRoom, RoomRequester::network)) ShowQuickMessage(kRoomStarted, 1);
}

// Gives failures that arrive as events the same texts as the immediate refusals in the button
// methods. Other event types show nothing.
void MessageNetwork::ShowRefusal(RoomEventType failure) {
    switch (failure) {
        case RoomEventType::createFailed:
            ShowQuickMessage(kRoomExists, 1);
            break;
        case RoomEventType::randomJoinFailed:
            ShowQuickMessage(kNoRoom, 1);
            break;
        case RoomEventType::joinFailed:
            ShowQuickMessage(kRoomStarted, 1);
            break;
        default:
            break;
    }
}

void MessageNetwork::ShowQuickMessage(const std::string& text, float seconds) {
    // Drops the previous message's hide, or it would cut the new one short: with messages at 0 and
    // 0.6 seconds, each lasting 1, the box closes at 1.6 and not at 1.0.
    CancelInvoke("HideQuickMessage");
    Show(quickMessageBox, true);
    if (textContentMessage) textContentMessage->text = text;
    Invoke("HideQuickMessage", seconds);
}

void MessageNetwork::HideQuickMessage() { Show(quickMessageBox, false); }

void MessageNetwork::StopUpdates() {
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    // Its timed hide has just been cancelled, so the message must be hidden here or it would still
    // be up when the dialog opens again.
    HideQuickMessage();
}

void MessageNetwork::ButtonCloseBox() {
    StopUpdates();
    dialog::SetTrigger(gameObject(), "TriClose");
    dialog::PlayButtonSound();
}

void MessageNetwork::ButtonNetwork() {
    Show(panelNetwork, true);
    Show(panelRanking, false);
    dialog::PlayButtonSound();
}

void MessageNetwork::ButtonRanking() {
    Show(panelNetwork, false);
    Show(panelRanking, true);
    // The old ranking is hidden behind the loading label until a new answer has been filled in.
    Show(contentFullB, false);
    Show(loadingTextB, true);
    if (loadingTextB) CallByName(loadingTextB.Get(), "TextLoading", "CallStart");
    StartLoadRanking();
    dialog::PlayButtonSound();
}

void MessageNetwork::StartLoadRanking() {
    // Reset so that each visit to the tab waits for a post of its own before it reads the ranking.
    statusPost = false;
    // The answer may come after the dialog is gone, so the callback holds a handle and tests it
    // instead of using a raw pointer. A failure leaves statusPost false, for the polling below to
    // deal with.
    ScorePost::Ask([self = Handle<MessageNetwork>(this)](bool stored) {
        if (self && stored) self->statusPost = true;
    });
    // Pressing the tab again restarts the one waiting chain instead of adding another.
    CancelInvoke("PostDataMultiplayer");
    Invoke("PostDataMultiplayer", 0);
}

// Looks once a second whether the post has been stored, and goes on to the download when it has.
void MessageNetwork::PostDataMultiplayer() {
    if (!statusPost) {
        // A failed post is asked again once its back-off is over, or this chain would wait forever.
        if (ScorePost::Due()) {
            ScorePost::Ask([self = Handle<MessageNetwork>(this)](bool stored) {
                if (self && stored) self->statusPost = true;
            });
        }
        Invoke("PostDataMultiplayer", 1);
        return;
    }
    // The player may have left the tab during the wait; the chain then ends without a download.
    if (!panelRanking || !panelRanking->activeInHierarchy()) return;
    StartRoutine(GetDataMultiplayer());
}

Routine MessageNetwork::GetDataMultiplayer() {
    // A local of a coroutine lives in its frame, so the address handed to the request stays valid
    // across the wait.
    std::string answer;
    co_await score::RequestText(Modules::linkGetDataMultiplayer, score::RankingForm(), &answer,
                                Modules::requestTime, Modules::maxTime);
    RankingTarget target{this,
                         listTempMultiPlayer.Get(),
                         contentFullB.Get(),
                         pointListMultiPlayer,
                         loadingTextB.Get(),
                         &panelTopMultiPlayer,
                         &listAvatarMultiPlayer};
    // An empty answer leaves the tab as it was, its loading label still turning.
    if (FillRankingList(target, answer)) Show(contentFullB, true);
}

void MessageNetwork::OpenRoomDialog() {
    GameObject* box = roomBox.Get();
    if (!box) return;
    // The box is made active before it is animated and filled. CallStart comes before
    // UpdateStatus, so the status is written over a freshly started dialog; without a MessageRoom
    // component the box just opens.
    box->SetActive(true);
    dialog::SetTrigger(box, "TriOpen");
    if (auto* room = box->GetComponent<MessageRoom>()) {
        room->CallStart();
        room->UpdateStatus();
    }
}

void MessageNetwork::Describe(TypeDescriber<MessageNetwork>& d) {
    using M = MessageNetwork;
    d.Field("contentFullA", &M::contentFullA)
        .Field("loadingTextA", &M::loadingTextA)
        .Field("inputNamePlay", &M::inputNamePlay)
        .Field("inputNameRoom", &M::inputNameRoom)
        .Field("contentListRoom", &M::contentListRoom)
        .Field("quickMessageBox", &M::quickMessageBox)
        .Field("textContentMessage", &M::textContentMessage)
        .Field("originColorPlay", &M::originColorPlay)
        .Field("originColorRoom", &M::originColorRoom)
        .Field("panelNetwork", &M::panelNetwork)
        .Field("panelRanking", &M::panelRanking)
        .Field("listTempMultiPlayer", &M::listTempMultiPlayer)
        .Field("panelTopMultiPlayer", &M::panelTopMultiPlayer)
        .Field("pointListMultiPlayer", &M::pointListMultiPlayer)
        .Field("contentFullB", &M::contentFullB)
        .Field("loadingTextB", &M::loadingTextB)
        .Field("statusPost", &M::statusPost)
        .Field("roomBox", &M::roomBox);
    // Besides the buttons, this lists the steps that Invoke and InvokeRepeating schedule by name;
    // the strings in those calls and here must stay the same.
    d.Operation("CallStart", &M::CallStart)
        .Operation("ButtonCreateRoom", &M::ButtonCreateRoom)
        .Operation("ButtonJoinRandom", &M::ButtonJoinRandom)
        .Operation("ButtonJoinSelect", &M::ButtonJoinSelect)
        .Operation("ButtonCloseBox", &M::ButtonCloseBox)
        .Operation("ButtonNetwork", &M::ButtonNetwork)
        .Operation("ButtonRanking", &M::ButtonRanking)
        .Operation("PostDataMultiplayer", &M::PostDataMultiplayer)
        .Operation("UpdateRooms", &M::UpdateRooms)
        .Operation("HideQuickMessage", &M::HideQuickMessage)
        .Operation("ReturnColorPlay", &M::ReturnColorPlay)
        .Operation("ReturnColorRoom", &M::ReturnColorRoom);
}

TB_COMPONENT(MessageNetwork)

}  // namespace tb
