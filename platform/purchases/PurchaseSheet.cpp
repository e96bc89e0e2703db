#include "platform/purchases/PurchaseSheet.h"

namespace tb {

void PurchaseSheet::Buy() { Answer(true); }
void PurchaseSheet::Cancel() { Answer(false); }

void PurchaseSheet::Answer(bool buy) {
    // One answer per sheet: a second press in the frame the sheet takes to go must not pay again.
    auto answer = std::move(onAnswer);
    onAnswer = nullptr;
    if (answer) answer(buy);
}

void PurchaseSheet::Describe(TypeDescriber<PurchaseSheet>& d) {
    using V = PurchaseSheet;
    d.Field("title", &V::title)
        .Field("detail", &V::detail)
        .Field("price", &V::price)
        .Field("buyLabel", &V::buyLabel)
        .Field("cancelLabel", &V::cancelLabel)
        .Operation("Buy", &V::Buy)
        .Operation("Cancel", &V::Cancel);
}

TB_COMPONENT(PurchaseSheet)

}  // namespace tb
