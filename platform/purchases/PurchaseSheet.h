#pragma once
// The payment sheet of the local store: the product, its price and the two answers. The store
// copies its template onto the screen for one purchase and removes it once answered; the sheet's
// backdrop takes every press, so nothing under it reacts while the player decides.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class PurchaseSheet : public Component {
public:
    Handle<Text> title, detail, price, buyLabel, cancelLabel;

    // Set by the store that made the copy; the buttons' presses reach it through Buy and Cancel.
    std::function<void(bool buy)> onAnswer;

    void Buy();
    void Cancel();

    static void Describe(TypeDescriber<PurchaseSheet>& d);

private:
    void Answer(bool buy);
};

}  // namespace tb
