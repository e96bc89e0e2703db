/*
 * Turns the outcome of an online race into what the player sees, in two stages. StartView takes
 * the outcome, sets the panel's animation, updates the win and loss counters and keeps the result
 * in mesWin, stringTitle and bonusCoins. HideEffect later reads those three to bring up the
 * banner, the hero's pose and the result dialog, so it needs StartView to have run first.
 * statusRun guards the cycle: StartView sets it, and only NewRace opens a decided panel again.
 */
#include "online/RunEffectViewEnemy.h"

#include <string>

#include "flow/ColorBGWinLose.h"
#include "flow/PageMainGame.h"
#include "online/MessageResultOnline.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {

// Works on its arguments alone, so the caller stores the returned state. With totalWin 10 and
// bonusWin 0, the first two milestones pay 1000 + 5000 = 6000, leaving state 2 and milestone 10.
// With bonusWin already 1, only the 5000 is paid. With totalWin 11 and bonusWin 2, nothing is paid
// and milestone stays 0.
WinBonus DecideWinBonus(int totalWin, int bonusWin) {
    // Each milestone: the wins it needs, its coins, the state it leaves.
    struct Milestone {
        int wins, coins, state;
    };
    // Must stay sorted by wins with rising states: the loop stops at the first milestone not
    // reached, and a state of 2 is taken to mean that 1 was paid as well.
    static constexpr Milestone kMilestones[] = {{3, 1000, 1}, {10, 5000, 2}, {30, 10000, 3}};
    WinBonus out;
    out.bonusWin = bonusWin;
    // Every milestone reached and not yet paid pays now; the title names the highest.
    for (const Milestone& m : kMilestones) {
        if (totalWin < m.wins) break;
        if (out.bonusWin >= m.state) continue;
        out.bonusCoins += m.coins;
        out.bonusWin = m.state;
        out.milestone = m.wins;
    }
    return out;
}

void RunEffectViewEnemy::NewRace() {
    // Cleared before the call, since ResetView returns at once while a result stands.
    statusRun = false;
    ResetView();
}

void RunEffectViewEnemy::ResetView() {
    if (statusRun) return;
    if (avatarEnemy)
        avatarEnemy->sprite =
            Modules::fbEnemyAvatar.hasPicture() ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
    if (auto* animator = gameObject()->GetComponent<Animator>()) {
        // Both result triggers are withdrawn first, so that closing is the only request left with
        // the animator.
        animator->ResetTrigger("TriWin");
        animator->ResetTrigger("TriLose");
        animator->SetTrigger("TriClose");
    }
    if (imageCheck) imageCheck->sprite = {};
    if (imageLoading) imageLoading->SetActive(true);
    if (textMessage) textMessage->text.clear();
    statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    // The first result stands: a second call, even with the opposite outcome, changes neither the
    // counters nor the bonus.
    if (statusRun) return;
    statusRun = true;
    auto* animator = gameObject()->GetComponent<Animator>();
    if (!gameWin) {
        if (animator) {
            animator->ResetTrigger("TriWin");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriLose");
        }
        if (textMessage) {
            textMessage->text = "YOU\nLOSE";
            textMessage->color = colorLose;
        }
        // A loss leaves stringTitle and bonusCoins as they were; HideEffect passes an empty title
        // and 0 coins for it instead of reading them.
        Modules::loseNow += 1;
        mesWin = false;
    } else {
        if (animator) {
            animator->ResetTrigger("TriLose");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriWin");
        }
        if (textMessage) {
            textMessage->text = "YOU\nWIN";
            textMessage->color = colorWin;
        }
        Modules::winNow += 1;
        mesWin = true;
        // Emptied on each win, so that a title and coins from an earlier win are not shown again
        // when this one reaches no milestone.
        stringTitle = "";
        bonusCoins = 0;
        // At 99 this win still counts and makes 100; from 100 on the total, the bonus and the save
        // are all skipped, while winNow above keeps counting.
        if (Modules::totalWin <= 99) {
            Modules::totalWin += 1;
            const WinBonus bonus = DecideWinBonus(Modules::totalWin, Modules::bonusWin);
            // Stored before the save below, so that a milestone paid now is not paid again by the
            // next win.
            Modules::bonusWin = bonus.bonusWin;
            bonusCoins = bonus.bonusCoins;
            if (bonus.milestone > 0) {
                std::string title = AllLanguages::playWinXTimes[Modules::indexLanguage];
                // Only the first question mark in the translated text gives way to the number, 3,
                // 10 or 30; a text without one is shown unchanged.
                if (const size_t mark = title.find('?'); mark != std::string::npos)
                    title.replace(mark, 1, std::to_string(bonus.milestone));
                stringTitle = title;
            }
            Modules::SaveBonusWinFirst();
        }
    }
    Modules::PlayAudioClipFree(audioEffect, false);
}

void RunEffectViewEnemy::HideEffect() {
    gameObject()->SetActive(false);
    // Each object is looked up and checked separately, so a missing page, hero or box skips its
    // own step and the rest of the result still appears.
    if (GameObject* highScore = Modules::panelHighScoreNow.Get()) highScore->SetActive(true);
    PageMainGame* page = PageMainGame::Current();
    GameObject* play = page ? page->containUIPlay.Get() : nullptr;
    HeroController* hero =
        Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    if (mesWin) {
        if (hero) hero->SetStopGame();
        if (play) play->SetActive(false);
        Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
        ShowResultModel("modelIdelWin");
    } else {
        if (play) play->SetActive(false);
        Modules::ShowMessageWinLose(1, "", 0);
        ShowResultModel("modelIdelLose");
    }
    GameObject* parent = Modules::parentResultOnline.Get();
    if (parent) {
        if (auto* colours = parent->GetComponent<ColorBGWinLose>()) colours->SetColor(mesWin);
        parent->SetActive(true);
    }
    if (GameObject* box = Modules::resultOnlineBox.Get()) {
        box->SetActive(true);
        if (auto* dialog = box->GetComponent<MessageResultOnline>()) dialog->ShowMessageBox();
    }
    // SendViewEnemyNew tests this flag before it captures, sends or shows a frame, so clearing it
    // ends the live view on this side.
    Modules::startViewOnline = false;
}

void RunEffectViewEnemy::ShowResultModel(const char* modelField) {
    // The previous model goes before any early return below, so a hero without a pose leaves the
    // place empty instead of showing an old result.
    if (GameObject* old = modelResultOnline.Get()) engine().Destroy(old);
    modelResultOnline = {};
    HeroController* hero =
        Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    GameObject* parent = Modules::parentResultOnline.Get();
    if (!hero || !parent) return;
    // Compares the text, not the pointers; any name other than modelIdelWin selects the losing
    // pose.
    const Handle<GameObject>& model =
        std::string_view(modelField) == "modelIdelWin" ? hero->modelIdelWin : hero->modelIdelLose;
    if (!model) return;  // this hero has no result pose
    GameObject* copy = engine().Instantiate(*model, parent);
    if (!copy) return;
    // The copy is placed at the parent's origin, unrotated and at scale 1, whatever transform the
    // template carried.
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalEulerAngles({0, 0, 0});
    copy->transform().SetLocalScale({1, 1, 1});
    modelResultOnline = copy;
}

void RunEffectViewEnemy::Describe(TypeDescriber<RunEffectViewEnemy>& d) {
    using R = RunEffectViewEnemy;
    d.Field("textMessage", &R::textMessage)
        .Field("colorWin", &R::colorWin)
        .Field("colorLose", &R::colorLose)
        .Field("audioEffect", &R::audioEffect)
        .Field("avatarEnemy", &R::avatarEnemy)
        .Field("imageCheck", &R::imageCheck)
        .Field("imageLoading", &R::imageLoading)
        .Field("statusRun", &R::statusRun)
        .Field("modelResultOnline", &R::modelResultOnline)
        .Field("mesWin", &R::mesWin)
        .Field("stringTitle", &R::stringTitle)
        .Field("bonusCoins", &R::bonusCoins);
    d.Operation("NewRace", &R::NewRace)
        .Operation("ResetView", &R::ResetView)
        .Operation("StartView", &R::StartView)
        .Operation("HideEffect", &R::HideEffect);
}

TB_COMPONENT(RunEffectViewEnemy)

}  // namespace tb
