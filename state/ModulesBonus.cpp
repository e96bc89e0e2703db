/*
 * Pays a reward into the model's totals and shows it on the pop-up. BonusMissionsChallenge finds
 * the pop-up's parts by child position, fills the title, lets Pay change and save the total, then
 * writes the icon and the amount that Pay returns. A missing panel or part skips only its own
 * display step; the payment still happens.
 */
#include <algorithm>
#include <string>

#include "platform/core/Rounding.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The main page rebuilds its boost buttons after a head start or a booster arrives.
void RebuildBoostButtons() {
    // Without an engine, a main camera or its page there are no buttons to rebuild, and the reward
    // has already been saved by then.
    if (!Engine::HasCurrent()) return;
    GameObject* camera = Engine::Current().FindWithTag("MainCamera");
    Component* page = camera ? camera->GetComponent("PageMainGame") : nullptr;
    if (page) page->type().Call(*page, "ReCreateButtonItemBuys");
}

// What a reward pays, after its rule and its cap (the pop-up shows that, not the amount offered);
// the totals are saved at once.
int Pay(int indexBonus, int valueBonus) {
    // Each paying case returns the new total minus the old one, so a reward cut short by a limit
    // is reported as what really arrived.
    switch (indexBonus) {
        // Dividing by 100.0 keeps the fraction for the rounding, which sends halves to the even
        // hundred: 250 pays 200, 350 pays 400, and 30 rounds to 0 and is lifted to 100.
        case 0: {
            // Coins come in whole hundreds, at least one.
            const int amount = std::max(100, static_cast<int>(RoundHalfEven(valueBonus / 100.0)) * 100);
            const int before = Modules::totalCoin;
            Modules::totalCoin = SaturatingAdd(Modules::totalCoin, amount);
            Modules::SaveCoin();
            return Modules::totalCoin - before;
        }
        case 1: {
            const int before = Modules::totalKey;
            Modules::totalKey = SaturatingAdd(Modules::totalKey, valueBonus);
            Modules::SaveKey();
            return Modules::totalKey - before;
        }
        // The saturating add comes before the cap, so a huge reward cannot wrap to a negative
        // total and slip under it. With 8 held and a cap of 10, a reward of 5 leaves 10 and
        // returns 2.
        case 2: {
            const int before = Modules::totalSkis;
            Modules::totalSkis =
                std::min(SaturatingAdd(Modules::totalSkis, valueBonus), Modules::maxHoverboard);
            Modules::SaveSkis();
            return Modules::totalSkis - before;
        }
        case 3: {
            const int before = Modules::totalHeadStart;
            Modules::totalHeadStart =
                std::min(SaturatingAdd(Modules::totalHeadStart, valueBonus), Modules::maxHeadstart);
            Modules::SaveHeadStart();
            // Comes after the new total is stored, so the page rebuilds its buttons with that
            // total in place.
            RebuildBoostButtons();
            return Modules::totalHeadStart - before;
        }
        case 4: {
            const int before = Modules::totalScoreBooster;
            Modules::totalScoreBooster =
                std::min(SaturatingAdd(Modules::totalScoreBooster, valueBonus), Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            RebuildBoostButtons();
            return Modules::totalScoreBooster - before;
        }
        // Nothing is changed or saved, and the pop-up shows "x0".
        default:
            return 0;
    }
}

}  // namespace

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus) {
    GameObject* panel = panelBonus.Get();
    GameObject* content = nullptr;
    if (panel) {
        panel->SetActive(true);
        // The second child holds the parts; with fewer children content stays null and each part
        // lookup below gives null.
        if (panel->children().size() >= 2) content = panel->children()[1];
    }
    // The order of the content's children is fixed by these calls: 0 the icon, 1 the amount, 2 the
    // title. A position past the end gives null.
    const auto part = [content](size_t i) -> GameObject* {
        return content && content->children().size() > i ? content->children()[i] : nullptr;
    };
    if (GameObject* titleLine = part(2)) {
        titleLine->SetActive(!title.empty());
        if (!title.empty()) {
            if (Text* t = titleLine->GetComponent<Text>()) {
                t->text = title;
                if (hooks().fontA) {
                    const std::string font = hooks().fontA(indexLanguage);
                    if (!font.empty()) t->font = font;
                }
            }
        }
    }
    // Stands outside the panel checks, and before the amount line, which needs its result.
    const int paid = Pay(indexBonus, valueBonus);
    if (GameObject* icon = part(0)) {
        if (Image* image = icon->GetComponent<Image>()) {
            // The kind doubles as the index of its icon, so listIconBonus must follow the order of
            // the cases in Pay. A kind outside the list leaves the previous picture.
            if (indexBonus >= 0 && static_cast<size_t>(indexBonus) < listIconBonus.size()) {
                image->sprite = listIconBonus[static_cast<size_t>(indexBonus)];
            }
        }
    }
    if (GameObject* amount = part(1)) {
        if (Text* t = amount->GetComponent<Text>()) t->text = "x" + std::to_string(paid);
    }
}

}  // namespace tb
