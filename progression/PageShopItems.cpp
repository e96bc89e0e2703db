/*
 * Holds the rules the shop's items share and runs the page around them: captions, the two panels
 * and the ways out. The functions in the shop namespace turn an item code into its counter or
 * level in Modules, its cap, its save call and the text shown for it. CallStart fills the captions
 * and totals, and ChangeAllLanguage also has the item rows reload their data. Play and home both
 * return to the main page, bring its totals up to date and reset a finished game, while the rank
 * button leads to the leaderboards.
 */
#include "progression/PageShopItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/EffectUpScore.h"
#include "flow/PageMainGame.h"
#include "platform/ads/HouseAdView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "progression/ShopSupport.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

using shop::FontBody;
using shop::FontTitle;
using shop::PlayButton;
using shop::Shown;
using shop::T;

// An unset label is skipped, so a scene may leave out captions. Font and text are set together
// because both depend on the language chosen.
void Set(const Handle<Text>& label, const std::string& font, const std::string& text) {
    if (!label) return;
    label->font = font;
    label->text = text;
}

// The page component on the child "MainCamera" of a page root, found by its CallStart.
Component* PageOn(const Handle<GameObject>& root) {
    GameObject* camera = root ? root->Find("MainCamera") : nullptr;
    if (!camera) return nullptr;
    // Takes the first component that registers the operation, so the page's class need not be
    // known here. Null means that the root, its camera child or such a component is absent, and
    // callers must check for it.
    for (const auto& c : camera->components()) {
        if (c->type().FindOperation("CallStart")) return c.get();
    }
    return nullptr;
}

}  // namespace

// ---- The rules the rows share

namespace shop {

// Gives the address of the total in Modules itself, so a write through it changes the total at
// once. Saving is a separate step, SaveCount with the same code. Codes that are not stocked
// single-use items, such as coin packs and upgrades, give null, which must be checked before use.
int* CountOf(int codeItem) {
    switch (codeItem) {
        case hoverboard:
            return &Modules::totalSkis;
        case headStart:
            return &Modules::totalHeadStart;
        case scoreBooster:
            return &Modules::totalScoreBooster;
        default:
            return nullptr;
    }
}

// The codes handled here must stay the same as in CountOf and SaveCount. The 0 for other codes
// means that no cap is defined, so check CountOf for null before comparing against it.
int LimitOf(int codeItem) {
    switch (codeItem) {
        case hoverboard:
            return Modules::maxHoverboard;
        case headStart:
            return Modules::maxHeadstart;
        case scoreBooster:
            return Modules::maxScorebooster;
        default:
            return 0;
    }
}

// Saves only the counter that CountOf gives for this code; other codes are ignored. Call it after
// the change, since it takes no value and works from what Modules holds.
void SaveCount(int codeItem) {
    switch (codeItem) {
        case hoverboard:
            Modules::SaveSkis();
            break;
        case headStart:
            Modules::SaveHeadStart();
            break;
        case scoreBooster:
            Modules::SaveScoreBooster();
            break;
        default:
            break;
    }
}

// The upgrade counterpart of CountOf: the address of the level in Modules, or null for a code that
// has no level. The hoverboard has two codes, hoverboard for the stock and hoverboardUpgrade for
// the level, and mixing them up gives null.
int* LevelOf(int codeItem) {
    switch (codeItem) {
        case jetpack:
            return &Modules::levelUpgradeRocket;
        case sneaker:
            return &Modules::levelUpgradePower;
        case magnet:
            return &Modules::levelUpgradeMagnet;
        case multiplier:
            return &Modules::levelUpgradeXPoint;
        case hoverbike:
            return &Modules::levelUpgradeCable;
        case hoverboardUpgrade:
            return &Modules::levelUpgradeSkis;
        default:
            return nullptr;
    }
}

// Pairs with LevelOf code by code. An upgrade added to one switch has to be added to the other, or
// its level could be changed without being saved.
void SaveLevel(int codeItem) {
    switch (codeItem) {
        case jetpack:
            Modules::SaveLevelRocket();
            break;
        case sneaker:
            Modules::SaveLevelPower();
            break;
        case magnet:
            Modules::SaveLevelMagnet();
            break;
        case multiplier:
            Modules::SaveLevelXPoint();
            break;
        case hoverbike:
            Modules::SaveLevelCable();
            break;
        case hoverboardUpgrade:
            Modules::SaveLevelSkis();
            break;
        default:
            break;
    }
}

// The price doubles with each level until maxCost holds it: level 0 costs 250 * 2 = 500, level 1
// costs 1000 and level 2 costs 2000. With a maxCost of 3000, level 3 would come to 4000 and is cut
// to 3000.
float UpgradePrice(int level, float maxCost) {
    return std::min(250.0f * std::pow(2.0f, static_cast<float>(level + 1)), maxCost);
}

std::string PriceText(float price) {
    // Room for the longest finite float, which has 39 digits before the point, plus a sign and the
    // end mark.
    char text[48];
    // Whole units without an exponent, so 64000 prints as "64000". The cast spells out the double
    // that a variable argument list receives.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(price));
    return text;
}

// Coin and key packs read their totals directly because CountOf has no entry for them. The mystery
// box shows a fixed phrase instead of a number.
std::string CountLine(int codeItem) {
    switch (codeItem) {
        case coinPack:
            return T(AllLanguages::shopTotal) + " " + std::to_string(Modules::totalCoin);
        case keyPack:
            return T(AllLanguages::shopTotal) + " " + std::to_string(Modules::totalKey);
        case mysteryBox:
            return T(AllLanguages::shopUseRight);
        default:
            break;
    }
    const int* count = CountOf(codeItem);
    // Stocked items show their count; a code without one, such as an upgrade, gives an empty line.
    return count ? T(AllLanguages::shopTotal) + " " + std::to_string(*count) : std::string();
}

}  // namespace shop

// ---- The page

void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    if (GameObject* label = textHighScore ? textHighScore->gameObject() : nullptr) {
        // The score label is left to its effect, which is handed the total; a label without the
        // effect keeps its text.
        if (auto* effect = label->GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
    }
}

// Rewrites the page's captions in the current language, then has the rows reload, as their texts
// come from the same tables. Titles use one font and notes the other.
void PageShopItems::ChangeAllLanguage() {
    const std::string& title = FontTitle();
    const std::string& body = FontBody();
    Set(textBuyItemA, title, T(AllLanguages::shopBuyItem));
    Set(textBuyItemB, title, T(AllLanguages::shopBuyItem));
    Set(textUpgradeA, title, T(AllLanguages::shopUpgrades));
    Set(textUpgradeB, title, T(AllLanguages::shopUpgrades));
    Set(textBuyCoins, title, T(AllLanguages::shopBuyCoin));
    Set(textBuyKeys, title, T(AllLanguages::shopBuyKey));
    Set(textSingleUse, title, T(AllLanguages::shopSingleUse));
    Set(textPlay, title, T(AllLanguages::menuPlay));
    for (const Handle<Text>& label : textBuy) Set(label, title, T(AllLanguages::shopButtonBuy));
    // The same name serves two rows, the single-use board here and its upgrade on the next line.
    Set(textHoverboard, title, T(AllLanguages::shopHoverboard));
    Set(textHoverboardU, title, T(AllLanguages::shopHoverboard));
    Set(textChestBox, title, T(AllLanguages::shopChestBox));
    Set(textHeadStart, title, T(AllLanguages::shopHeadStart));
    Set(textScoreBooster, title, T(AllLanguages::shopScoreBooster));
    Set(textJetpack, title, T(AllLanguages::shopJetpack));
    Set(textSuperSneaker, title, T(AllLanguages::shopSneaker));
    Set(textMagnet, title, T(AllLanguages::shopCoinMagnet));
    Set(textMultiplier, title, T(AllLanguages::shop2xMultiplier));
    Set(textHoverbike, title, T(AllLanguages::shopHoverbike));
    Set(textHoverboardNote, body, T(AllLanguages::shopDetailHoverboard));
    Set(textChestBoxNote, body, T(AllLanguages::shopDetailChestbox));
    Set(textHeadStartNote, body, T(AllLanguages::shopDetailHeadstart));
    Set(textScoreBoosterNote, body, T(AllLanguages::shopDetailScoreBooster));
    // One shared phrase serves the six upgrade notes, with the item's name put after it, so a
    // translation of the phrase has to read well with the name last.
    const std::string& more = T(AllLanguages::shopDetailUpgrades);
    Set(textJetpackNote, body, more + " " + T(AllLanguages::shopJetpack));
    Set(textSuperSneakerNote, body, more + " " + T(AllLanguages::shopSneaker));
    Set(textMagnetNote, body, more + " " + T(AllLanguages::shopCoinMagnet));
    Set(textMultiplierNote, body, more + " " + T(AllLanguages::shop2xMultiplier));
    Set(textHoverbikeNote, body, more + " " + T(AllLanguages::shopHoverbike));
    Set(textHoverboardUNote, body, more + " " + T(AllLanguages::shopHoverboard));
    for (const Handle<GameObject>& row : listSingleItems) {
        // Empty slots and rows without a BuyItemController are passed over.
        if (auto* controller = row ? row->GetComponent<BuyItemController>() : nullptr)
            controller->LoadDataNow();
    }
}

// Also registered as an operation, so the figure can be refreshed by name without rebuilding the
// captions. It reads the total and never changes it.
void PageShopItems::UpdateCoins() {
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
}

void PageShopItems::UpdateKeys() {
    if (textKey) textKey->text = std::to_string(Modules::totalKey);
}

// The two panels share one place, so each tab button sets both: showing one without hiding the
// other would leave them on top of each other.
void PageShopItems::ButtonBuyItemClick() {
    PlayButton();
    Shown(panelBuyItem, true);
    Shown(panelUpgrades, false);
}

void PageShopItems::ButtonUpgradesClick() {
    PlayButton();
    Shown(panelBuyItem, false);
    Shown(panelUpgrades, true);
}

// Goes back to the main page and straight on to play. It differs from BackToMenu in raising
// autoTapPlay and in calling CheckTapNow when the game is not over.
void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Raised before ResetGame or CheckTapNow is called, so that either one finds it set.
    Modules::autoTapPlay = true;
    Shown(Modules::containMainGame, true);
    Shown(Modules::containShopItem, false);
    ShowMenuTotals();
    if (PageMainGame* page = PageMainGame::Current()) {
        // A finished game has to be reset before it can be played again; otherwise the page goes
        // directly to CheckTapNow.
        if (Modules::statusGame == StatusGame::over) {
            page->ResetGame();
        } else {
            page->CheckTapNow();
        }
    }
}

void PageShopItems::ButtonGoHomeClick() {
    PlayButton();
    BackToMenu();
}

// Kept apart from the button so that returning does not itself play a sound. A game that is not
// over is left as it stands, without a reset.
void PageShopItems::BackToMenu() {
    Shown(Modules::containMainGame, true);
    Shown(Modules::containShopItem, false);
    ShowMenuTotals();
    if (Modules::statusGame == StatusGame::over) {
        if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
    }
}

void PageShopItems::ShowMenuTotals() {
    // The menu writes its totals only when it is reset; what was bought here must show on it.
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    // Each label is checked by itself, so a menu that shows only one of the two totals still gets
    // it.
    if (page->textTotalSkis) page->textTotalSkis->text = std::to_string(Modules::totalSkis);
    if (page->textTotalKeys) page->textTotalKeys->text = std::to_string(Modules::totalKey);
}

// The target page is looked up before anything is hidden, and its root is made active before its
// CallStart runs.
void PageShopItems::ButtonRankClick() {
    PlayButton();
    Component* page = PageOn(Modules::containAchievement);
    if (!page) {
        // Showing an empty page root would leave the player nowhere to go.
        Log::Warning("PageShopItems: the leaderboards page is not in this scene yet");
        return;
    }
    Shown(Modules::containAchievement, true);
    Shown(Modules::containShopItem, false);
    page->type().Call(*page, "CallStart");
}

void PageShopItems::Update() {
    // A full-screen ad takes precedence: while one is up, the key does nothing on this page.
    if (!engine().input().GetKeyDown(Key::back) || HouseAdView::FullScreenShown(engine())) return;
    // The back key answers the payment sheet first, as a store's sheet takes it on a phone.
    if (auto* local = dynamic_cast<LocalPurchaseService*>(&PurchaseService::Current());
        local && local->sheet()) {
        // The key counts as a refusal of the payment, and the return below keeps the same press
        // from leaving the shop too. With another purchase service the cast gives null and the key
        // goes home.
        local->Answer(false);
        return;
    }
    ButtonGoHomeClick();
}

void PageShopItems::Describe(TypeDescriber<PageShopItems>& d) {
    using V = PageShopItems;
    // These strings are the names by which fields and operations are found from outside the class.
    // PageOn recognises a page by its "CallStart" entry, so that name must stay as it is.
    d.Field("textKey", &V::textKey)
        .Field("textCoin", &V::textCoin)
        .Field("textHighScore", &V::textHighScore)
        .Field("panelBuyItem", &V::panelBuyItem)
        .Field("panelUpgrades", &V::panelUpgrades)
        .Field("textBuyItemA", &V::textBuyItemA)
        .Field("textBuyItemB", &V::textBuyItemB)
        .Field("textUpgradeA", &V::textUpgradeA)
        .Field("textUpgradeB", &V::textUpgradeB)
        .Field("textBuyCoins", &V::textBuyCoins)
        .Field("textBuyKeys", &V::textBuyKeys)
        .Field("textSingleUse", &V::textSingleUse)
        .Field("textPlay", &V::textPlay)
        .Field("textBuy", &V::textBuy)
        .Field("textHoverboard", &V::textHoverboard)
        .Field("textHoverboardNote", &V::textHoverboardNote)
        .Field("textChestBox", &V::textChestBox)
        .Field("textChestBoxNote", &V::textChestBoxNote)
        .Field("textHeadStart", &V::textHeadStart)
        .Field("textHeadStartNote", &V::textHeadStartNote)
        .Field("textScoreBooster", &V::textScoreBooster)
        .Field("textScoreBoosterNote", &V::textScoreBoosterNote)
        .Field("textJetpack", &V::textJetpack)
        .Field("textJetpackNote", &V::textJetpackNote)
        .Field("textSuperSneaker", &V::textSuperSneaker)
        .Field("textSuperSneakerNote", &V::textSuperSneakerNote)
        .Field("textMagnet", &V::textMagnet)
        .Field("textMagnetNote", &V::textMagnetNote)
        .Field("textMultiplier", &V::textMultiplier)
        .Field("textMultiplierNote", &V::textMultiplierNote)
        .Field("textHoverbike", &V::textHoverbike)
        .Field("textHoverbikeNote", &V::textHoverbikeNote)
        .Field("textHoverboardU", &V::textHoverboardU)
        .Field("textHoverboardUNote", &V::textHoverboardUNote)
        .Field("listSingleItems", &V::listSingleItems)
        .Operation("CallStart", &V::CallStart)
        .Operation("ChangeAllLanguage", &V::ChangeAllLanguage)
        .Operation("UpdateCoins", &V::UpdateCoins)
        .Operation("UpdateKeys", &V::UpdateKeys)
        .Operation("ButtonBuyItemClick", &V::ButtonBuyItemClick)
        .Operation("ButtonUpgradesClick", &V::ButtonUpgradesClick)
        .Operation("ButtonPlayClick", &V::ButtonPlayClick)
        .Operation("ButtonGoHomeClick", &V::ButtonGoHomeClick)
        .Operation("ButtonRankClick", &V::ButtonRankClick);
}

TB_COMPONENT(PageShopItems)

}  // namespace tb
