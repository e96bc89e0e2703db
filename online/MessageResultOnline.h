#pragma once
// The online race's result dialog: its one button books the run (the best score and the coins)
// and goes back to the menu. Each showing books once, however often the button is pressed before
// the dialog has gone.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageResultOnline final : public Component {
public:
    Handle<Text> textButOkay;

    void ShowMessageBox();
    void UpdateLanguages() { ShowMessageBox(); }
    void ButtonOkayClick();

    static void Describe(TypeDescriber<MessageResultOnline>& d);

private:
    bool booked_ = false;
};

}  // namespace tb
