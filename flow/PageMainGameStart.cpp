// The start of a run: the start transition and animation, the run HUD, the boost buttons, the
// score to beat and the banners.

#include <algorithm>
#include <cctype>

#include "flow/ButtonItemBuy.h"
#include "flow/ButtonStatus.h"
#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "run/AvatarPicture.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// Takes the text by value and changes that copy in place. The cast to unsigned char matters
// because toupper has no defined result for a negative char. It works byte by byte, so under the
// default C locale the bytes of accented or non-Latin UTF-8 letters stay as they are.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A null parent, an absent child and an absent component all come back as null, so a caller needs
// a single test on the result.
template <class T>
T* ChildComponent(const GameObject* parent, std::string_view child) {
    const GameObject* object = parent ? parent->Find(child) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// The first descendant of that name, depth first.
template <class T>
T* DeepComponent(const GameObject* parent, std::string_view child) {
    const GameObject* object = Modules::GetChildObject(parent, child);
    return object ? object->GetComponent<T>() : nullptr;
}

// The clamp keeps a language index out of range from reading past the list: -1 gives the first
// text, and kLanguageCount or more gives the last.
const std::string& TextOf(const TextList& list) {
    return list[static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1))];
}

}  // namespace

// With an animator and a controller this only fires the trigger and does not call StartMainGame
// itself. Without them it calls StartMainGame directly, so the run does not hang on an animation
// that cannot play.
void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    page::SetShown(rateBox, false);
    page::SetShown(containUIMenu, false);
    Animator* animator = PageAnimator();
    if (animator && animator->controller) {
        animator->SetTrigger("TriPlay");
    } else {
        Log::Error("PageMainGame: the page has no play animation; the run starts at once");
        StartMainGame();
    }
}

// The hero is looked up before anything is changed, so without one the game status stays as it was
// and no start animation is armed.
void PageMainGame::StartMainGame() {
    HeroController* hero = Hero();
    if (!hero) {
        Log::Error("PageMainGame: there is no hero to start a run with");
        return;
    }
    Modules::statusGame = StatusGame::start;
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    GameObject* heroObject = hero->gameObject();
    Modules::RemoveModelUseItem(heroObject, "Skis");

    // The hero's present place must be stored before the hero is moved to the show point. In the
    // other order the target would equal the starting place and RunStartAnimation would have no
    // way to cover.
    pointHeroTarget = heroObject->transform().position();
    heroObject->transform().SetPosition({pointShowHero.x, Modules::pointHeroTerrain, pointShowHero.z});
    heroObject->transform().SetEulerAngles({0, 0, 0});
    for (const Handle<GameObject>& part : hero->listObjectHide) page::SetShown(part, false);

    // The value returned by the hero's animation call is the length of the whole start phase:
    // RunStartAnimation adds up dt in runTimeAniStart until it reaches this value.
    timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
    runTimeAniStart = 0;
    mesAniStart = true;

    if (GameObject* chaser = createEnemyLeft.Get()) {
        page::PlayClip(chaser, aniEnemyRun);
        const Vec3 at = chaser->transform().position();
        // Each axis falls back by itself: with pointX 2 and no numeric pointZNear, the target is x
        // 2 with the chaser's present y and z.
        const auto x = page::FieldValue(chaser, "EnemyController", "pointX");
        const auto z = page::FieldValue(chaser, "EnemyController", "pointZNear");
        // Until the chaser has its controller it has no running place and stays where it waits.
        pointEnemyLeftTarget = {x && x->is_number() ? x->get<float>() : at.x, at.y,
                                z && z->is_number() ? z->get<float>() : at.z};
    }
    Invoke("HideCarPolice", 5);
}

// Moves hero and chaser at the same speed, and time ends the phase, not arrival. With timeAniStart
// 1.0 and dt 0.4, the calls at 0, 0.4 and 0.8 move them; the fourth finds 1.2 and finishes
// instead.
void PageMainGame::RunStartAnimation(float dt) {
    if (runTimeAniStart < timeAniStart) {
        const float step = speedAniStart * dt;
        if (GameObject* hero = Modules::mainCharacter.Get()) {
            hero->transform().SetPosition(MoveTowards(hero->transform().position(), pointHeroTarget, step));
        }
        if (GameObject* chaser = createEnemyLeft.Get()) {
            chaser->transform().SetPosition(
                MoveTowards(chaser->transform().position(), pointEnemyLeftTarget, step));
        }
        runTimeAniStart += dt;
        return;
    }
    FinishStartAnimation();
}

// MoveTowards may not have covered the whole way when the time runs out, so the hero is put
// exactly on the target before play begins. The chaser gets no such correction here.
void PageMainGame::FinishStartAnimation() {
    mesAniStart = false;
    HeroController* hero = Hero();
    if (hero) hero->transform().SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;

    page::SetShown(containUIPlay, true);
    if (auto* status = buttonPause ? buttonPause->GetComponent<ButtonStatus>() : nullptr) {
        if (Modules::startViewOnline)
            status->Disable();
        else
            status->Enable();
    }
    CreateButtonItemBuys();

    if (hero) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    CallByName(createEnemyLeft.Get(), "EnemyController", "ReStart", 0);

    // Starts the polling for a score to beat; CheckAvatarEnemy books its own next call until it
    // settles. The method is named by a string, so renaming it means changing the string in both
    // places.
    Invoke("CheckAvatarEnemy", 1);
    // Both banners are hidden first, and only ShowMissionsChallenge at the end brings them back.
    // Both tutorial branches return before it, so they leave the banners hidden.
    page::SetShown(panelMissions, false);
    page::SetShown(panelChallenge, false);

    if (Modules::gameGuide == "YES") {
        if (Modules::startViewOnline) {
            Modules::gameGuide = "NO";  // for this race only: the tutorial waits for a run of one's own
            return;
        }
        Modules::SetAllowHoverbike(false);
        page::SetShown(panelGameGuide, true);
        if (Text* guide = ChildComponent<Text>(panelGameGuide.Get(), "TextGuide")) {
            guide->text = TextOf(AllLanguages::playSwipeLeft);
        }
        Modules::distanceEnemy = 2;
        return;
    }
    ShowMissionsChallenge();
}

// Offers a button for each boost the player owns at least one of. If the template or the container
// is missing it returns early and leaves the hoverbike setting untouched.
void PageMainGame::CreateButtonItemBuys() {
    if (!panelShowBuyItems || !containButtonBuy) return;
    const bool heads = Modules::totalHeadStart >= 1;
    const bool boosters = Modules::totalScoreBooster >= 1;
    // The code string tells the ButtonItemBuy which boost it stands for. Icon, number and animator
    // are each optional, so a template without one of them still gives a button.
    auto make = [this](const char* code, const Sprite& icon, int count, float y) {
        GameObject* button = engine().Instantiate(*panelShowBuyItems, containButtonBuy.Get());
        if (!button) return;
        button->transform().SetLocalPosition({0, y, 0});
        if (auto* buy = button->GetComponent<ButtonItemBuy>()) buy->codeItem = code;
        if (Image* image = DeepComponent<Image>(button, "Icon")) image->sprite = icon;
        if (Text* number = DeepComponent<Text>(button, "Number")) number->text = std::to_string(count);
        if (Animator* animator = button->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    };
    // The head start sits at y 0. The score booster goes to y 120 when both are owned and takes y
    // 0 when it is alone, so no gap is left.
    if (heads) make("headStart", Modules::iconHeadStart, Modules::totalHeadStart, 0);
    if (boosters)
        make("scoreBooster", Modules::iconScoreBooster, Modules::totalScoreBooster, heads ? 120.0f : 0.0f);
    Modules::SetAllowHoverbike(false);
}

// Rebuilds from the current totals, so a count has to be changed before this is called for the new
// number to show.
void PageMainGame::ReCreateButtonItemBuys() {
    if (containButtonBuy) {
        for (GameObject* child : containButtonBuy->children()) engine().Destroy(child);
    }
    CreateButtonItemBuys();
}

// Waits for the friends' scores, with Runtime counting the calls that found none. With maxTime 3
// the fourth empty call gives up and shows the panel without them. Both exits reset Runtime, so
// the next run starts counting from zero.
void PageMainGame::CheckAvatarEnemy() {
    if (!Modules::fbHighScore.empty()) {
        Runtime = 0;
        UpdateAvatarEnemy();
        return;
    }
    Runtime += 1;
    if (Runtime > maxTime) {
        Runtime = 0;
        UpdateAvatarEnemy();
        return;
    }
    Invoke("CheckAvatarEnemy", 1);
}

void PageMainGame::UpdateAvatarEnemy() {
    if (Modules::startViewOnline) {
        page::SetShown(panelViewEnemy, true);
        CallByName(panelViewEnemy.Get(), "RunEffectViewEnemy", "ResetView");
    } else {
        page::SetShown(panelHighScoreNow, true);
    }
    // The player's own total is the score to beat unless a friend's score replaces it below.
    Modules::totalScoreNow = Modules::totalScore;

    Image* avatar = ChildComponent<Image>(panelHighScoreNow.Get(), "Avatar");
    Text* name = ChildComponent<Text>(panelHighScoreNow.Get(), "TextHighScore");
    if (!Modules::fbHighScore.empty()) {
        // The friend lists come from the social network side by side; a short one is left out.
        if (!Modules::fbAvatarEnemy.empty() && avatar)
            StartRoutine(DownloadAvatar(Modules::fbAvatarEnemy.back(), avatar));
        if (!Modules::fbNameEnemy.empty() && name) name->text = UpperCase(Modules::fbNameEnemy.back());
        // The last entry is the friend to beat. Returning here keeps the player's own picture and
        // name from overwriting the friend's.
        Modules::totalScoreNow = Modules::fbHighScore.back();
        return;
    }
    // With no friend's score the panel shows the player, or a placeholder icon and the general
    // high score caption when there is no picture of the player.
    if (Modules::fbMyAvatar.hasPicture()) {
        if (avatar) avatar->sprite = Modules::fbMyAvatar;
        if (name) name->text = UpperCase(Modules::fbName);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (name) name->text = TextOf(AllLanguages::playHighScore);
    }
}

// Each hook runs before its panel appears, and a panel appears even when its hook is not set. The
// challenge banner is booked to go away again; the mission banner is not.
void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        if (hooks().updateValueMissions) hooks().updateValueMissions();
        page::SetShown(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        if (hooks().updateValueChallenge) hooks().updateValueChallenge();
        page::SetShown(panelChallenge, true);
        Invoke("AudoHideChallenge", 2);
    }
}

// Reached by name from the Invoke above, so the spelling here and in that string must stay the
// same.
void PageMainGame::AudoHideChallenge() { page::SetShown(panelChallenge, false); }

}  // namespace tb
