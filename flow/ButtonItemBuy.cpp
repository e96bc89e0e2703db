/*
 * Turns a press, by click or by key, into one spent boost. ClickButton picks the boost from
 * codeItem, and the matching Use method checks its conditions, lowers and saves the count held in
 * Modules, updates the label and starts the effect on the hero. The head start also carries the
 * tutorial's last step, so its method ends the tutorial before it spends anything.
 */
#include "flow/ButtonItemBuy.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBody2D.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

constexpr const char* kHeadStart = "headStart";
constexpr const char* kScoreBooster = "scoreBooster";
constexpr float kGuideGone = 1;

// Null when there is no hero or it has no HeroController; callers then skip the effect.
HeroController* Hero() {
    GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

float HeroX() {
    const GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->transform().position().x : 0;
}

// The tutorial's last step, the head start, ends it.
void FinishGuide() {
    Modules::stepGuide = 6;
    if (GameObject* panel = Modules::panelGameGuide.Get()) {
        if (GameObject* label = Modules::GetChildObject(panel, "TextGuide")) {
            if (Text* text = label->GetComponent<Text>()) {
                // Keeps the index inside the text table: -1 reads the first language, a value past
                // the end the last one.
                const int index = std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1);
                text->text = AllLanguages::playBeginMove[static_cast<size_t>(index)];
            }
        }
        if (GameObject* icon = Modules::GetChildObject(panel, "IconItemBuy")) {
            if (Image* image = icon->GetComponent<Image>()) image->SetEnabled(false);
        }
    }
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    // On the hero, which outlives this button when the button closes with its last boost.
    if (HeroController* hero = Hero()) hero->Invoke("RemoveGuide", kGuideGone);
}

}  // namespace

void ButtonItemBuy::Update() {
    if (Modules::statusGame != StatusGame::play) return;
    const InputState& input = engine().input();
    // Every button runs its own Update, so the key must match codeItem or one press would spend
    // both boosts.
    if ((codeItem == kHeadStart && input.GetKeyDown(Key::h)) ||
        (codeItem == kScoreBooster && input.GetKeyDown(Key::b)))
        ClickButton();
}

void ButtonItemBuy::ClickButton() {
    // The sound comes before the state check, so a press outside play still clicks but spends
    // nothing.
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Modules::statusGame != StatusGame::play) return;
    if (codeItem == kHeadStart)
        UseHeadStart();
    else if (codeItem == kScoreBooster)
        UseScoreBooster();
}

void ButtonItemBuy::UseHeadStart() {
    // Tested before the tutorial step, so a refused ride neither ends the tutorial nor costs a
    // head start.
    if (!Modules::allowUseHoverbike) return;
    if (Modules::gameGuide == "YES") {
        // During the tutorial the press counts only at step 5; at other steps it is ignored.
        if (Modules::stepGuide != 5) return;
        FinishGuide();
    }
    if (Modules::totalHeadStart < 1) return;
    // With 2 left, 1 is saved and shown and the button stays; with 1 left, 0 is saved and the
    // button closes.
    Modules::totalHeadStart -= 1;
    Modules::SaveHeadStart();
    ShowCount(Modules::totalHeadStart);
    if (HeroController* hero = Hero()) hero->RunFunctionItem(TypeItems::hoverbike, HeroX(), true);
    if (Modules::totalHeadStart <= 0) {
        Modules::totalHeadStart = 0;
        Close();
    }
}

void ButtonItemBuy::UseScoreBooster() {
    // The score booster has no tutorial step, so it stays blocked until the tutorial is over.
    if (Modules::gameGuide == "YES" || Modules::totalScoreBooster <= 0) return;
    Modules::totalScoreBooster -= 1;
    Modules::SaveScoreBooster();
    ShowCount(Modules::totalScoreBooster);
    if (HeroController* hero = Hero()) hero->RunFunctionItem(TypeItems::scoreBooster, HeroX(), true);
    if (Modules::totalScoreBooster < 1) {
        Modules::totalScoreBooster = 0;
        Close();
    }
}

void ButtonItemBuy::ShowCount(int count) {
    if (GameObject* number = Modules::GetChildObject(gameObject(), "Number")) {
        if (Text* text = number->GetComponent<Text>()) text->text = std::to_string(count);
    }
}

void ButtonItemBuy::Close() {
    // Only starts the closing animation. A press while it runs does nothing, because the count is
    // already 0 and both Use methods check it.
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

void ButtonItemBuy::AddForeDown() {
    const GameObject* container = Modules::containButtonBuy.Get();
    if (!container) return;
    for (GameObject* child : container->children()) {
        const auto* other = child->GetComponent<ButtonItemBuy>();
        // Skips children that are not boost buttons, and this button itself, which shares its own
        // codeItem.
        if (!other || other->codeItem == codeItem) continue;
        if (auto* body = child->GetComponent<UIBody2D>()) body->AddForce({1, -7000});
    }
}

void ButtonItemBuy::Describe(TypeDescriber<ButtonItemBuy>& d) {
    d.Field("codeItem", &ButtonItemBuy::codeItem);
    d.Operation("ClickButton", &ButtonItemBuy::ClickButton)
        .Operation("AddForeDown", &ButtonItemBuy::AddForeDown);
}

TB_COMPONENT(ButtonItemBuy)

}  // namespace tb
