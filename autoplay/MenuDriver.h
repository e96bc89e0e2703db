#pragma once
// The autopilot outside the run: it reads which page or dialog is in front and, after the moment a
// person takes to read it, presses the button that moves on: tap to play on the menu, the save-me
// offer by its rule (revive while the keys allow, at most revivalsPerRun times a run; with too few
// keys it presses revive anyway and cancels the buy-keys dialog that opens; once the run's revivals
// are used up it declines), the first-run bonus box, the new-best page, the mystery boxes (a tap to
// open, a tap to go on), the rate box, an advert's close button, and the buttons of the end pages
// that lead back to the menu. Racing online, it opens the find-opponent dialog from the menu
// instead, waits there until the race starts, and closes the race's result with its OK button.

#include <string>

#include "autoplay/AutopilotSettings.h"
#include "platform/scene/Handle.h"

namespace tb {

class Engine;
class PageMainGame;

enum class Screen {
    none,
    advert,
    saveMe,
    bonusBox,
    buyKeys,
    rate,
    pause,
    newBest,
    mysteryBox,
    leaderboards,
    findOpponent,
    resultOnline,
    menu
};
const char* ScreenName(Screen screen);

class MenuDriver {
public:
    MenuDriver(Engine& engine, const AutopilotSettings& settings, bool online = false)
        : engine_(engine), settings_(settings), online_(online) {}

    // What is in front now (page may be null outside the game scene).
    Screen Read(const PageMainGame* page) const;
    // Looks at the screen and presses what moves on when it is time; `revivalsThisRun` feeds the
    // save-me rule. Returns the button pressed, or "".
    std::string Tick(double now, PageMainGame* page, int revivalsThisRun);
    Screen screen() const { return screen_; }
    // The run is being played: nothing is in front, so the next dialog is read afresh.
    void RunResumed(double now) {
        screen_ = Screen::none;
        since_ = now;
    }
    int pageFallbacks() const { return pageFallbacks_; }

    // The save-me rule: revive when the keys pay for it and the run has revivals left.
    static bool ShouldRevive(int keys, int revivalsBought, int revivalsThisRun, int revivalsPerRun);
    // The steps the bot takes without a button (back to the menu from a page that has none yet),
    // by name, for a replay to take them again; false for a name it does not know.
    static constexpr const char* kResetGameAction = "ResetGame";
    static bool PerformAction(const std::string& name);

private:
    bool Click(const std::string& name) const;
    std::string ClickFirst(const std::vector<std::string>& names) const;
    std::string LeavePage(PageMainGame* page, const char* what);

    Engine& engine_;
    const AutopilotSettings& settings_;
    bool online_ = false;
    Screen screen_ = Screen::none;
    double since_ = 0;
    int pageFallbacks_ = 0;
    bool fallbackLogged_ = false;
};

}  // namespace tb
