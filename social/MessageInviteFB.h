#pragma once
// The invitation offer of the menu: invitations pay coinBonusInvite coins a friend, up to what is
// left of today's coinMaxInvite. On the game's own social service a friend is invited by the short
// code their own invite dialog shows (textCode); the invitation makes the two players friends.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageInviteFB : public Component {
public:
    Handle<Text> textTitle, textNote, textButton;
    Handle<Text> textCodeLabel, textCode;  // "your code" and the player's own friend code
    Handle<InputField> inputCodes;         // the friends' codes, separated by commas or spaces
    Handle<Text> textCodesHint;            // the input's placeholder

    static constexpr int kCodeSize = 34, kNoteSize = 18;

    void StartShowMessage();
    void ButtonInviteClick();
    void ButtonCloseClick();

    // The reward of an app-request answer: coinBonusInvite a recipient in its "to" field (comma
    // separated), at most coinMaxInvite; returns what was paid.
    static int Reward(const std::string& rawAnswer);
    // The codes typed into the field, upper-cased, without empty ones or repeats.
    static std::vector<std::string> SplitCodes(const std::string& typed);

    static void Describe(TypeDescriber<MessageInviteFB>& d);
};

}  // namespace tb
