// The run screen's shared pieces: the floating plus-number effect, the power-up timer panels with
// their two-column slot layout, and the bonus-road and win/lose banners.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "state/PanelShowUseItem.h"

namespace tb {
namespace {

// Timer panel columns and rows, in the local units of containMesItems.
constexpr float kLeftColumnX = -490;
constexpr float kRightColumnX = 250;
constexpr float kRowHeight = 60;

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kOrange{1, 0.59f, 0, 1};

template <class T>
T* ChildComponent(const GameObject* root, std::string_view name) {
    GameObject* child = Modules::GetChildObject(root, name);
    return child ? child->GetComponent<T>() : nullptr;
}

// A text of the tables in the current language; nothing while the tables are not there.
std::optional<std::string> Texts(const std::string& key) {
    const auto& text = Modules::hooks().text;
    if (!text) return std::nullopt;
    return text(key, Modules::indexLanguage);
}

// A label of a banner gets its text (when there is one) and font set A of the language.
void SetBannerText(GameObject* label, const std::optional<std::string>& text) {
    Text* t = label ? label->GetComponent<Text>() : nullptr;
    if (!t) return;
    if (text) t->text = *text;
    if (const auto& fontA = Modules::hooks().fontA) {
        if (std::string font = fontA(Modules::indexLanguage); !font.empty()) t->font = font;
    }
}

void SetEndColor(GameObject* label, Color color) {
    if (Gradient* g = label ? label->GetComponent<Gradient>() : nullptr) g->EndColor = color;
}

void PlayState(GameObject& banner, std::string_view state) {
    if (Animator* animator = banner.GetComponent<Animator>()) animator->Play(state);
}

std::vector<PanelShowUseItem*> Panels(const GameObject& container) {
    std::vector<PanelShowUseItem*> out;
    for (GameObject* child : container.children()) {
        if (child->isDestroying()) continue;
        if (auto* panel = child->GetComponent<PanelShowUseItem>()) out.push_back(panel);
    }
    return out;
}

// The slot of a new panel. A player who owns a head start or a score booster sees the boost
// buttons in the left column, so only the right column's odd slots are used then.
int ChooseSlot(const std::vector<PanelShowUseItem*>& panels) {
    const bool boosted = Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0;
    std::vector<int> used;
    for (const PanelShowUseItem* p : panels) used.push_back(p->numberSlot);
    if (used.empty()) return boosted ? 1 : 0;
    std::sort(used.begin(), used.end());
    for (int s = 0; s <= used.back() + 2; ++s) {
        if (boosted && s % 2 == 0) continue;
        if (!std::binary_search(used.begin(), used.end(), s)) return s;
    }
    return boosted ? 1 : 0;  // not reached: a free slot is always within two of the largest
}

}  // namespace

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent, float timeDestroy) {
    GameObject* effect = panelEffectAddPoint.Get();
    if (!effect || !parent || parent->isDestroying()) return;
    GameObject* copy = parent->engine().Instantiate(*effect, parent);
    if (!copy) return;
    copy->transform().SetLocalPosition(location);
    copy->transform().SetLocalRotation(Quat::Identity());
    // A loss (fewer boards than before) reads "-2", not "+-2".
    if (Text* label = ChildComponent<Text>(copy, "TextXPoint"))
        label->text = (pointAdd < 0 ? "" : "+") + std::to_string(pointAdd);
    copy->engine().Destroy(copy, timeDestroy);
}

void Modules::SetPanelShowItem(TypeItems codeItem, const Sprite& icon) {
    GameObject* container = containMesItems.Get();
    if (!container) return;
    const std::vector<PanelShowUseItem*> panels = Panels(*container);

    for (PanelShowUseItem* panel : panels) {
        if (panel->codeItemNow != codeItem) continue;
        if (Animator* animator = panel->GetComponent<Animator>()) {
            animator->ResetTrigger("TriOpen");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriOpen");
        }
        panel->ResetTime(GetTimeItemUse(codeItem));
        return;
    }

    const int slot = ChooseSlot(panels);
    const bool left = slot % 2 == 0;
    GameObject* look = (left ? panelShowEatItemsLeft : panelShowEatItemsRight).Get();
    if (!look) return;
    GameObject* copy = container->engine().Instantiate(*look, container);
    if (!copy) return;
    copy->transform().SetLocalPosition(
        {left ? kLeftColumnX : kRightColumnX, static_cast<float>(slot / 2) * kRowHeight, 0});
    copy->transform().SetLocalRotation(Quat::Identity());

    auto* panel = copy->GetComponent<PanelShowUseItem>();
    if (!panel) panel = copy->AddComponent<PanelShowUseItem>();
    panel->numberSlot = slot;
    panel->codeItemNow = codeItem;
    panel->timeUseItem = GetTimeItemUse(codeItem);

    if (Image* image = ChildComponent<Image>(copy, "Icon")) image->sprite = icon;
    if (Image* bar = ChildComponent<Image>(copy, "RunTime")) bar->fillAmount = 1;
    if (Text* number = ChildComponent<Text>(copy, "Number")) {
        // The boards left after this one.
        number->text = codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : "";
    }
    if (Animator* animator = copy->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
    GameObject* banner = panelTextEffectBonus.Get();
    if (!banner) return;
    // A race's win or loss stays up until its animation is over.
    if (banner->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    banner->SetActive(true);

    Color color = kOrange;
    const char* top = "playBonus";
    const char* bottom = "playRoad";
    if (typeMessage == 0) {
        color = kGreen;
        top = "playWinTop";
        bottom = "playWinDown";
    } else if (typeMessage == 1) {
        color = kRed;
        top = "playLoseTop";
        bottom = "playLoseDown";
    }
    GameObject* texts = banner->child(1);
    GameObject* topText = texts ? texts->child(0) : nullptr;
    GameObject* bottomText = texts ? texts->child(1) : nullptr;
    SetEndColor(topText, color);
    SetEndColor(bottomText, color);
    SetBannerText(topText, Texts(top));
    SetBannerText(bottomText, Texts(bottom));

    PlayState(*banner, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* banner = panelTextEffectWinLose.Get();
    if (!banner) return;
    banner->SetActive(true);

    GameObject* texts = banner->child(1);
    GameObject* title = texts ? texts->child(0) : nullptr;
    if (typeMessage == 1) {
        SetEndColor(title, kRed);
        SetBannerText(title, Texts("playYouLose"));
    } else if (typeMessage == 0) {
        SetEndColor(title, kGreen);
        SetBannerText(title, Texts("playYouWin"));
    } else {
        SetBannerText(title, std::nullopt);
    }

    GameObject* bonusTitle = texts ? texts->child(1) : nullptr;
    GameObject* bonusValue = texts ? texts->child(2) : nullptr;
    const bool paid = valueBonus >= 1 && !textTitle.empty();
    for (GameObject* line : {bonusTitle, bonusValue}) {
        if (line) line->SetActive(paid);
    }
    if (paid) {
        SetBannerText(bonusTitle, textTitle);
        const std::optional<std::string> coins = Texts("playCoins");
        SetBannerText(bonusValue, "+" + std::to_string(valueBonus) + (coins ? " " + *coins : ""));
        totalCoin += valueBonus;
        SaveCoin();
    }

    PlayState(*banner, "TextEffectWinLoseRun");
}

}  // namespace tb
