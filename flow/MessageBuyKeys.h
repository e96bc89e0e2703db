#pragma once
// The buy-keys dialog that the save-me offer opens when the keys do not pay for the revival: it
// shows the price of this revival and the keys owned (the main page's labels, which a key purchase
// refreshes while it is open). Apply tries the revival again and ends the run when the keys still
// fall short; cancel ends the run. Ending the run pays the first-run bonus first when it is due.
//
// The dialog answers once, like the offer before it: a second press while it closes neither
// charges a second revival nor ends the revived run.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class MessageBuyKeys final : public Component {
public:
    void StartShowMessage();
    void ButtonApply();
    void ButtonCancel();
    void Update() override;

    static void Describe(TypeDescriber<MessageBuyKeys>& d);

private:
    void EndRun();
    bool answered_ = true;
    long long openedFrame_ = -1;
};

}  // namespace tb
