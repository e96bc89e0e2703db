/*
 * Runs the shop's buy rows: BuyItemController keeps a row's total line current, and ButtonBuyItem
 * answers the tap. ButtonClick goes one of three ways by codeItem: packs go to the Purchaser,
 * counted items are paid in coins and raise a saved count, and the mystery box is paid in coins
 * and opens its page. Refused coin purchases go through Fail, whose message stays until
 * ReturnValueTotal restores the line. Both classes work on the totals held in Modules.
 */
#include "monetization/Purchaser.h"
#include "progression/PageOpenMysteryBox.h"
#include "progression/PageShopItems.h"
#include "progression/ShopSupport.h"

namespace tb {

using shop::FontBody;
using shop::PlayButton;
using shop::Shown;
using shop::T;

// ---- A buy row

void BuyItemController::Start() { LoadDataNow(); }

// The packs' rows count coins and keys, which change from other rows, from the store and from the
// mystery box while the page is open: their lines follow the totals.
void BuyItemController::Update() {
    // Rows of other items are not watched here; their line changes only when LoadDataNow is
    // called.
    if (codeItem != shop::coinPack && codeItem != shop::keyPack) return;
    const int total = codeItem == shop::coinPack ? Modules::totalCoin : Modules::totalKey;
    if (total != shownTotal_) LoadDataNow();
}

void BuyItemController::LoadDataNow() {
    if (!textTotal) return;
    // Remembering the total first lets Update rebuild the line once per change and not every
    // frame. Items other than the packs store the key total too, but Update never compares it for
    // them.
    shownTotal_ = codeItem == shop::coinPack ? Modules::totalCoin : Modules::totalKey;
    textTotal->font = FontBody();
    const std::string line = shop::CountLine(codeItem);
    // An empty line means there is nothing to count for this item, and the text already there
    // stays.
    if (!line.empty()) textTotal->text = line;
}

void BuyItemController::Describe(TypeDescriber<BuyItemController>& d) {
    using V = BuyItemController;
    d.Field("codeItem", &V::codeItem)
        .Field("textTotal", &V::textTotal)
        .Operation("LoadDataNow", &V::LoadDataNow);
}

TB_COMPONENT(BuyItemController)

void ButtonBuyItem::Start() {
    // Taken before any refusal can recolour the note, because ReturnValueTotal paints it back from
    // this copy.
    if (textNote) originColorNote = textNote->color;
}

void ButtonBuyItem::ButtonClick() {
    if (textNote) textNote->font = FontBody();
    PlayButton();
    switch (codeItem) {
        case shop::coinPack:
        case shop::keyPack: {
            const auto& ids = Modules::listProductID;
            // The item code doubles as the index into the product list, so the order of that list
            // must match the codes. A code past its end does nothing.
            const size_t index = static_cast<size_t>(codeItem);
            if (Purchaser::Instance && index < ids.size()) Purchaser::Instance->BuyProductID(ids[index]);
            return;
        }
        case shop::hoverboard:
        case shop::headStart:
        case shop::scoreBooster: {
            // The amount charged is the number in the label, so textCost has to hold the row's
            // real price.
            const int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
            int* count = shop::CountOf(codeItem);
            // Both refusals come before any change, so a failed purchase costs nothing. A price
            // equal to the total passes: 500 coins buy an item at 500 and leave 0. A count already
            // at its limit is refused.
            if (price > Modules::totalCoin) return Fail(T(AllLanguages::shopNotEnough));
            if (*count >= shop::LimitOf(codeItem)) return Fail(T(AllLanguages::shopMaxNumber));
            *count += 1;
            Modules::totalCoin -= price;
            Modules::SaveCoin();
            if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
            shop::SaveCount(codeItem);
            if (textNote) textNote->text = T(AllLanguages::shopTotal) + " " + std::to_string(*count);
            return;
        }
        case shop::mysteryBox: {
            const int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
            if (price > Modules::totalCoin) return Fail(T(AllLanguages::shopNotEnough));
            // The coins are taken and saved before the page opens, so the page starts with the new
            // total.
            Modules::totalCoin -= price;
            Modules::SaveCoin();
            if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
            PageOpenMysteryBox::Open("ShopItems", Modules::containShopItem.Get());
            return;
        }
        default:
            return;
    }
}

void ButtonBuyItem::Fail(const std::string& message) {
    if (textNote) {
        textNote->text = message;
        textNote->color = colorNotCoin;
    }
    // Scheduled even without a note, in which case ReturnValueTotal returns at once.
    Invoke("ReturnValueTotal", 1);
}

void ButtonBuyItem::ReturnValueTotal() {
    if (!textNote) return;
    // Built from the current count and not from a copy of the old text, so a purchase made while
    // the message was up is included.
    const std::string line = shop::CountLine(codeItem);
    if (!line.empty()) textNote->text = line;
    textNote->color = originColorNote;
}

void ButtonBuyItem::Describe(TypeDescriber<ButtonBuyItem>& d) {
    using V = ButtonBuyItem;
    d.Field("codeItem", &V::codeItem)
        .Field("textCost", &V::textCost)
        .Field("textNote", &V::textNote)
        .Field("textCoin", &V::textCoin)
        .Field("colorNotCoin", &V::colorNotCoin)
        .Operation("ButtonClick", &V::ButtonClick)
        .Operation("ReturnValueTotal", &V::ReturnValueTotal);
}

TB_COMPONENT(ButtonBuyItem)

}  // namespace tb
