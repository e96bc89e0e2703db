/*
 * The close button hides the box, hands over to the game-over handling in Modules and then plays
 * the button sound.
 */
#include "flow/MessageBonusFirst.h"

#include "flow/DialogSupport.h"
#include "state/Modules.h"

namespace tb {

void MessageBonusFirst::ButtonCloseBox() {
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    dialog::PlayButtonSound();
}

void MessageBonusFirst::Describe(TypeDescriber<MessageBonusFirst>& d) {
    d.Operation("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
}

TB_COMPONENT(MessageBonusFirst)

}  // namespace tb
