/*
 * Runs the opening of one mystery box at a time, from the closed box on the stage to the paid
 * prize and the page that follows. Open shows the page and reaches CallStart by name, and
 * CallStart resets the stage. The first TapScene then starts the burst and defers CreateItemBonus,
 * which draws a prize, pays it through Pay and takes the box off the count. openDone tells
 * TapScene whether a tap opens the box or moves on, and allowTap shuts taps out in between. The
 * totals live in Modules, shared with the other pages.
 */
#include "progression/PageOpenMysteryBox.h"

#include <algorithm>

#include "flow/DialogSupport.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "progression/ItemBonusInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

// An empty drawInt falls through to Random, so a test only has to set the hook. Replacements must
// keep the same bounds, with b left out, because KindOf is written for 0 to 99.
int DrawInt(int a, int b) {
    return PageOpenMysteryBox::drawInt ? PageOpenMysteryBox::drawInt(a, b) : Random::Range(a, b);
}

// Unlike DrawInt, b itself can come up here, so a prize range of 1 to 3 can pay 3.
float DrawFloat(float a, float b) {
    return PageOpenMysteryBox::drawFloat ? PageOpenMysteryBox::drawFloat(a, b) : Random::Range(a, b);
}

// Does nothing when the object or its Animator is absent, so optional scene parts need no check by
// the caller. resetFirst clears a trigger that is still pending before setting it again.
void FireTrigger(GameObject* object, const char* trigger, bool resetFirst = false) {
    Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    if (resetFirst) animator->ResetTrigger(trigger);
    animator->SetTrigger(trigger);
}

// Swaps the shown copy for a fresh one. The handle is cleared in between, so an empty template
// leaves it empty instead of pointing at the object just destroyed.
void ReplaceWith(Engine& engine, Handle<GameObject>& shown, const Handle<GameObject>& from,
                 GameObject* parent) {
    if (GameObject* old = shown.Get()) engine.Destroy(old);
    shown = nullptr;
    if (GameObject* original = from.Get()) shown = engine.Instantiate(*original, parent);
}

// The page component on the child "MainCamera" of a page root.
void StartPage(const Handle<GameObject>& root, const char* typeName) {
    GameObject* camera = root ? root->Find("MainCamera") : nullptr;
    if (!CallByName(camera, typeName, "CallStart"))
        Log::Warning(std::string("PageOpenMysteryBox: no ") + typeName + " in this scene yet");
}

// Returns a reference into the card table, or to a static empty string when the index is outside
// it, so the result outlives the call either way. The language index is clamped to the table's
// columns.
const std::string& CardText(const std::vector<TextList>& cards, int index) {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(cards.size())) return none;
    return cards[static_cast<size_t>(index)]
                [static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1))];
}

// Adds to a capped count; a count already past its cap (older data) is not cut down.
void AddCapped(int& count, int amount, int cap) {
    // With a cap of 99, a count of 98 plus 5 becomes 99, while a count of 120 stays 120. The sum
    // is made in long long so that a large amount cannot overflow int before the cap applies.
    if (count >= cap) return;
    count = static_cast<int>(std::min<long long>(static_cast<long long>(count) + amount, cap));
}

}  // namespace

// Each bound is the first value of the next kind: 39 is still coins, 40 is keys, 89 is head starts
// and 90 is boosters. The odds are the widths of these steps, so moving one bound changes two
// kinds.
int PageOpenMysteryBox::KindOf(int r) {
    if (r < 40) return coins;
    if (r < 60) return keys;
    if (r < 75) return hoverboards;
    if (r < 90) return headStarts;
    return scoreBoosters;
}

// The floor of 100 is applied before rounding: a draw of 30 pays 100, and 260 gives 2.6, rounds to
// 3 and pays 300. Dividing by 100.0 keeps the fraction that the rounding needs.
int PageOpenMysteryBox::CoinsPaid(int drawn) { return RoundToInt(std::max(drawn, 100) / 100.0) * 100; }

// Without a page root it returns false before anything has changed, so the caller's page stays up.
// Otherwise the root is active before CallStart runs on it.
bool PageOpenMysteryBox::Open(const std::string& nextPage, GameObject* from) {
    GameObject* root = Modules::containOpenBox.Get();
    if (!root) {
        Log::Warning("PageOpenMysteryBox: there is no mystery-box page in this scene");
        return false;
    }
    // Kept until LeavePage compares it with the page names it knows, so the spelling has to match
    // there.
    Modules::nextPageOpenBox = nextPage;
    root->SetActive(true);
    if (from) from->SetActive(false);
    StartPage(Modules::containOpenBox, "PageOpenMysteryBox");
    return true;
}

void PageOpenMysteryBox::CallStart() {
    // Remembered for BackKeyDown, which Update calls with this frame.
    openedFrame_ = engine().time.frameCount;
    openDone = false;
    allowTap = true;
    // Deferred steps of the previous box must not land on this one.
    CancelInvoke();
    dialog::SetFont(textKey);
    dialog::SetFont(textCoin);
    dialog::SetFont(textBox);
    if (textKey) textKey->text = std::to_string(Modules::totalKey);
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    if (textBox) textBox->text = std::to_string(Modules::totalMysteryBox);
    GameObject* root = Modules::containOpenBox.Get();
    ReplaceWith(engine(), mysteryBoxUse, mysteryBox, root);
    ReplaceWith(engine(), effectAuraUse, effectAura, root);
    // The last prize goes with its title and note, so the new box starts on a bare stage. A new
    // prize is made only in CreateItemBonus.
    if (GameObject* old = itemBonus.Get()) engine().Destroy(old);
    itemBonus = nullptr;
    if (textTitleItem) textTitleItem->gameObject()->SetActive(false);
    if (textNoteItem) textNoteItem->gameObject()->SetActive(false);
    dialog::SetCaption(textStatus, AllLanguages::otherTapOpen);
}

// One entry for two meanings: with openDone false the tap opens the box, with openDone true it
// goes on to the next box or page.
void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        // Closed before anything is started, so the same box cannot be opened twice. AllowClickTap
        // opens it again.
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        if (GameObject* box = mysteryBoxUse.Get()) {
            FireTrigger(box, "TriOpen");
            // The delay leaves the opening animation 0.4 seconds to play before the box
            // disappears.
            engine().Destroy(box, 0.4f);
        }
        if (GameObject* burst = effectExplosion.Get()) {
            // A one-shot burst: gone once its sparks have died, so boxes opened in a row leave nothing.
            if (GameObject* shown = engine().Instantiate(*burst, Vec3{0, 0, 0}, Quat{}))
                engine().Destroy(shown, 3.0f);
        }
        // Both steps are named by string and registered under those names in Describe, so a rename
        // has to be made in both places. With the default timeCreateItem of 0.5 the prize is out,
        // and openDone set, before taps count again at 1 second.
        Invoke("CreateItemBonus", timeCreateItem);
        Invoke("AllowClickTap", 1.0f);
        return;
    }
    dialog::PlayButtonSound();
    // CreateItemBonus has already taken the opened box off, so this counts only the boxes still
    // left.
    if (Modules::totalMysteryBox >= 1) {
        CallStart();
        return;
    }
    LeavePage();
}

void PageOpenMysteryBox::LeavePage() {
    if (Modules::nextPageOpenBox == "ShowAchievement") {
        if (GameObject* page = Modules::containAchievement.Get()) page->SetActive(true);
        StartPage(Modules::containAchievement, "PageAchievement");
    } else if (Modules::nextPageOpenBox == "ShopItems") {
        if (GameObject* page = Modules::containShopItem.Get()) page->SetActive(true);
        StartPage(Modules::containShopItem, "PageShopItems");
    } else {
        Log::Warning("PageOpenMysteryBox: no page is named \"" + Modules::nextPageOpenBox + "\" to go on to");
    }
    if (GameObject* root = Modules::containOpenBox.Get()) root->SetActive(false);
}

// Draws the kind, shows its template's copy and pays the amount. The box is used up and openDone
// set on both branches, so a missing template still lets the player go on.
void PageOpenMysteryBox::CreateItemBonus() {
    FireTrigger(effectAuraUse.Get(), "TriOpen", true);
    const int kind = KindOf(DrawInt(0, 100));
    if (kind >= static_cast<int>(listItemBonus.size()) || !listItemBonus[static_cast<size_t>(kind)]) {
        Log::Error("PageOpenMysteryBox: listItemBonus has no prize template for kind " +
                   std::to_string(kind) + "; the box is spent without a prize");
    } else {
        const GameObject& prize = *listItemBonus[static_cast<size_t>(kind)];
        if (GameObject* old = itemBonus.Get()) engine().Destroy(old);
        GameObject* shown = engine().Instantiate(prize, containItemBonus.Get());
        itemBonus = shown;
        if (shown) {
            shown->transform().SetLocalPosition({0, 0, 0});
            shown->transform().SetLocalEulerAngles({0, 0, 0});
        }
        FireTrigger(containItemBonus.Get(), "TriOpen");
        // Read from the template, not from the copy, so the payment does not depend on the copy
        // having been made.
        const ItemBonusInformation* info = prize.GetComponent<ItemBonusInformation>();
        if (!info) Log::Error("PageOpenMysteryBox: the prize " + prize.name + " has no ItemBonusInformation");
        // Without the information the range is 0 to 0 and the amount 0; for coins, CoinsPaid then
        // raises it to 100.
        const Vec2 range = info ? info->valueItem : Vec2{0, 0};
        const int amount = RoundToInt(DrawFloat(range.x, range.y));
        const int indexInfo = info ? info->indexInfo : kind;
        Pay(kind, amount, CardText(AllLanguages::otherNameItemBonus, indexInfo),
            CardText(AllLanguages::otherInfoItemBonus, indexInfo));
    }
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    dialog::SetCaption(textStatus, AllLanguages::otherTapContinue);
    openDone = true;
}

// Adds the prize to its total, saves that total and fills the card. Coins and keys have no cap
// here; the other kinds go through AddCapped.
void PageOpenMysteryBox::Pay(int kind, int amount, const std::string& name, const std::string& note) {
    std::string prefix;
    switch (kind) {
        case coins:
            // Written back to amount, so the total and the card's title show the same rounded
            // figure.
            amount = CoinsPaid(amount);
            Modules::totalCoin += amount;
            if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
            Modules::SaveCoin();
            break;
        case keys:
            Modules::totalKey += amount;
            if (textKey) textKey->text = std::to_string(Modules::totalKey);
            Modules::SaveKey();
            break;
        case hoverboards:
            AddCapped(Modules::totalSkis, amount, Modules::maxHoverboard);
            Modules::SaveSkis();
            prefix = "x";
            break;
        case headStarts:
            AddCapped(Modules::totalHeadStart, amount, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            prefix = "x";
            break;
        default:
            AddCapped(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            prefix = "x";
            break;
    }
    if (textTitleItem) {
        textTitleItem->gameObject()->SetActive(true);
        dialog::SetFont(textTitleItem);
        // Three head starts read "3x" and the name, while 300 coins read "300" and the name, since
        // coins and keys leave the prefix empty.
        textTitleItem->text = std::to_string(amount) + prefix + " " + name;
    }
    if (textNoteItem) {
        textNoteItem->gameObject()->SetActive(true);
        dialog::SetFont(textNoteItem, dialog::FontSet::b);
        textNoteItem->text = note;
    }
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

void PageOpenMysteryBox::Update() {
    // The back key goes through TapScene, so it obeys allowTap like a tap and cannot leave before
    // the prize is out.
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) TapScene();
}

void PageOpenMysteryBox::Describe(TypeDescriber<PageOpenMysteryBox>& d) {
    using P = PageOpenMysteryBox;
    d.Field("listItemBonus", &P::listItemBonus)
        .Field("containItemBonus", &P::containItemBonus)
        .Field("mysteryBox", &P::mysteryBox)
        .Field("effectExplosion", &P::effectExplosion)
        .Field("effectAura", &P::effectAura)
        .Field("textKey", &P::textKey)
        .Field("textCoin", &P::textCoin)
        .Field("textBox", &P::textBox)
        .Field("textStatus", &P::textStatus)
        .Field("textTitleItem", &P::textTitleItem)
        .Field("textNoteItem", &P::textNoteItem)
        .Field("timeCreateItem", &P::timeCreateItem)
        .Field("openDone", &P::openDone)
        .Field("allowTap", &P::allowTap)
        .Field("mysteryBoxUse", &P::mysteryBoxUse)
        .Field("effectAuraUse", &P::effectAuraUse)
        .Field("itemBonus", &P::itemBonus);
    // TapScene's Invoke calls and the CallStart started by StartPage use these names.
    d.Operation("CallStart", &P::CallStart)
        .Operation("TapScene", &P::TapScene)
        .Operation("CreateItemBonus", &P::CreateItemBonus)
        .Operation("AllowClickTap", &P::AllowClickTap);
}

TB_COMPONENT(PageOpenMysteryBox)

}  // namespace tb
