#pragma once
// The find-opponent dialog the menu's online button opens: it connects to the room service, joins
// a random open room or, when there is none, creates one and waits; once a second player is in,
// both swap avatars and count 3-2-1, and the room's master starts the handshake. There is no time
// limit: it searches until someone comes or the player closes it.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageFindOpponent final : public Component {
public:
    Handle<Image> myAvatar, enemyAvatar;
    Handle<GameObject> iconLoading;
    Handle<Text> numLoading;
    Handle<GameObject> networkBox;  // the named-room dialog, opened from here
    Handle<Text> textTitle, textButNetwork;
    bool randomRoom = false;
    int countTime = 3;
    bool isClose = false;

    void CallStart();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    // Closes this dialog and opens the named-room dialog in its place.
    void ButtonNetworkRooms();
    // The room service found no open room for this dialog's random join.
    void OnRandomJoinFailed();
    // Stops the room check and the count-down, so that a reopened dialog never runs two chains.
    void CancelSteps();

    static void Describe(TypeDescriber<MessageFindOpponent>& d);

private:
    void CheckRooms();
    void RunCountTime();
};

}  // namespace tb
