#pragma once
// The run HUD's opponent panel in an online race: the opponent's picture and live view while the
// race runs, then the result. The first of the two deciding events wins it (the opponent leaving
// is a win, this player's room reset a loss); the panel's win or lose animation ends in HideEffect,
// which shows the banner, the hero's result model and the result dialog.
//
// A race is decided once: ResetView at the run's start opens the panel for a new race, and only a
// panel not yet decided takes a result. The win also decides the win bonus and saves its
// milestone at once; its coins are paid by the banner.

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

// The win milestones: three, ten and thirty wins pay 1000, 5000 and 10000 coins, and a milestone
// reached with earlier ones still unpaid pays those too.
struct WinBonus {
    int bonusCoins = 0;
    int bonusWin = 0;   // the milestone state after this win
    int milestone = 0;  // 3, 10 or 30 for the title; 0 when nothing is paid
};
// `totalWin` counts this win already.
WinBonus DecideWinBonus(int totalWin, int bonusWin);

class RunEffectViewEnemy final : public Component {
public:
    // The most wins counted; later ones still go to the score server.
    static constexpr int kMaxTotalWin = 100;

    Handle<Text> textMessage;
    Color colorWin{0, 1, 0, 1};
    Color colorLose{1, 0, 0, 1};
    AudioClipRef audioEffect;
    Handle<Image> avatarEnemy;
    Handle<Image> imageCheck;
    Handle<GameObject> imageLoading;
    bool statusRun = false;
    Handle<GameObject> modelResultOnline;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;

    // A new race begins (its start call arrived): undecided, then reset.
    void NewRace();
    // Refreshes an undecided panel; a decided one keeps its result.
    void ResetView();
    void StartView(bool gameWin);
    void HideEffect();

    static void Describe(TypeDescriber<RunEffectViewEnemy>& d);

private:
    void ShowResultModel(const char* modelField);
};

}  // namespace tb
