/*
 * Sells one upgrade level of an item for coins and keeps the row that displays it up to date. A
 * click reads the price from the cost caption, checks coins and then the level cap, raises the
 * level through the pointer from shop::LevelOf, saves both, and asks the row's UpgradesController
 * to redraw. A refusal swaps the progress bar for a coloured note for one second.
 */
#include "progression/PageShopItems.h"
#include "progression/ShopSupport.h"

namespace tb {

using shop::FontBody;
using shop::PlayButton;
using shop::Shown;
using shop::T;

// ---- An upgrade row

void UpgradesController::Start() {
    LoadDataNow();
    if (textNote) textNote->gameObject()->SetActive(false);
}

// A code that shop::LevelOf does not know leaves the captions as they are. The click handler calls
// this again after a purchase, so the row shows the next price.
void UpgradesController::LoadDataNow() {
    const int* level = shop::LevelOf(codeItem);
    if (!level) return;
    if (textCost) textCost->text = shop::PriceText(shop::UpgradePrice(*level, maxCost));
    // The test keeps a zero maximum from being divided by. Both casts are needed: level 3 of 6
    // gives 0.5, where integer division would give 0.
    if (progressBox && Modules::maxLevelItem > 0)
        progressBox->fillAmount = static_cast<float>(*level) / static_cast<float>(Modules::maxLevelItem);
}

void UpgradesController::Describe(TypeDescriber<UpgradesController>& d) {
    using V = UpgradesController;
    d.Field("codeItem", &V::codeItem)
        .Field("progressBox", &V::progressBox)
        .Field("textCost", &V::textCost)
        .Field("textNote", &V::textNote)
        .Operation("LoadDataNow", &V::LoadDataNow);
}

TB_COMPONENT(UpgradesController)

void ButtonUpgradesItem::Start() {
    // Kept before ShowError can recolour the note, so repeated errors still return to this colour.
    if (textNote) originColorNote = textNote->color;
}

void ButtonUpgradesItem::ButtonClick() {
    if (textNote) textNote->font = FontBody();
    PlayButton();
    int* level = shop::LevelOf(codeItem);
    if (!level) return;
    const int price = textCost ? Modules::IntParseFast(textCost->text) : 0;
    // Coins are checked before the cap, so a player short of coins sees that message even at the
    // top level.
    if (price > Modules::totalCoin) return ShowError(T(AllLanguages::shopNotEnough));
    if (*level >= Modules::maxLevelItem) return ShowError(T(AllLanguages::shopMaxLevel));
    *level += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    shop::SaveLevel(codeItem);
    // The controller is looked up two levels above the button; moving the button within the row
    // breaks this refresh.
    GameObject* parent = gameObject()->parent();
    GameObject* row = parent ? parent->parent() : nullptr;
    if (auto* controller = row ? row->GetComponent<UpgradesController>() : nullptr) controller->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& text) {
    Shown(progressBox, false);
    if (textNote) {
        textNote->gameObject()->SetActive(true);
        textNote->text = text;
        textNote->color = colorError;
    }
    Invoke("ReturnValueTotal", 1);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    Shown(progressBox, true);
    if (!textNote) return;
    textNote->gameObject()->SetActive(false);
    textNote->text.clear();
    textNote->color = originColorNote;
}

void ButtonUpgradesItem::Describe(TypeDescriber<ButtonUpgradesItem>& d) {
    using V = ButtonUpgradesItem;
    d.Field("codeItem", &V::codeItem)
        .Field("progressBox", &V::progressBox)
        .Field("textCost", &V::textCost)
        .Field("textNote", &V::textNote)
        .Field("textCoin", &V::textCoin)
        .Field("colorError", &V::colorError)
        .Operation("ButtonClick", &V::ButtonClick)
        .Operation("ReturnValueTotal", &V::ReturnValueTotal);
}

TB_COMPONENT(ButtonUpgradesItem)

}  // namespace tb
