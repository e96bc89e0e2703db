#pragma once
// The room dialog of a named room: the room's name with its player count and the other player's
// name; the master may kick the other player or start the race, the joiner only waits or leaves.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageRoom final : public Component {
public:
    Handle<Text> textTitleMessage, nameCompetitor;
    Handle<GameObject> butKick, butStart;

    void CallStart();
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

    static void Describe(TypeDescriber<MessageRoom>& d);
};

// One entry of the lobby's room list: a press joins that room through the network dialog.
class ButtonRoom final : public Component {
public:
    std::string nameRoom = "Room1";
    Handle<GameObject> networkManagerBox;

    void ClickButton();

    static void Describe(TypeDescriber<ButtonRoom>& d);
};

}  // namespace tb
