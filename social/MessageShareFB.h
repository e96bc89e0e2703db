#pragma once
// The share offer of the menu: sharing the game on the social network unlocks the share hero.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageShareFB : public Component {
public:
    Handle<Text> textTitle, textNote, textButton;

    void StartShowMessage();
    void ButtonShareClick();
    void ButtonCloseClick();

    static void Describe(TypeDescriber<MessageShareFB>& d);
};

}  // namespace tb
