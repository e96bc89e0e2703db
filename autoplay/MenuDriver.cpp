#include "autoplay/MenuDriver.h"

#include <climits>

#include "flow/PageMainGame.h"
#include "platform/ads/HouseAdView.h"
#include "platform/automation/ReplayRecorder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"

namespace tb {
namespace {

bool Shown(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

const char* ScreenName(Screen screen) {
    switch (screen) {
        case Screen::none:
            return "none";
        case Screen::advert:
            return "advert";
        case Screen::saveMe:
            return "saveMe";
        case Screen::bonusBox:
            return "bonusBox";
        case Screen::buyKeys:
            return "buyKeys";
        case Screen::rate:
            return "rate";
        case Screen::pause:
            return "pause";
        case Screen::newBest:
            return "newBest";
        case Screen::mysteryBox:
            return "mysteryBox";
        case Screen::leaderboards:
            return "leaderboards";
        case Screen::findOpponent:
            return "findOpponent";
        case Screen::resultOnline:
            return "resultOnline";
        case Screen::menu:
            return "menu";
    }
    return "none";
}

// The price doubles with each revival bought: 1 key after none, 8 after three. From 31 on it
// becomes a value no int key count can reach, and a negative count is refused before it could
// become an invalid shift.
bool MenuDriver::ShouldRevive(int keys, int revivalsBought, int revivalsThisRun, int revivalsPerRun) {
    if (revivalsThisRun >= revivalsPerRun || revivalsBought < 0) return false;
    const long long price = revivalsBought >= 31 ? LLONG_MAX : (1LL << revivalsBought);
    return keys >= price;
}

Screen MenuDriver::Read(const PageMainGame* page) const {
    // Top-most first: a full-screen advert (one with a close button; banners have none) covers
    // everything, dialogs cover the pages.
    for (const HouseAdView* ad : HouseAdView::OnScreen(engine_)) {
        if (ad->closeButton) return Screen::advert;
    }
    if (Shown(Modules::resultOnlineBox)) return Screen::resultOnline;
    if (Shown(Modules::mesSaveMeBox)) return Screen::saveMe;
    if (Shown(Modules::bonusFirstBox)) return Screen::bonusBox;
    if (Shown(Modules::mesNotEnoughKey)) return Screen::buyKeys;
    if (page && Shown(page->rateBox)) return Screen::rate;
    if (page && Shown(page->mesPauseGame)) return Screen::pause;
    if (Shown(Modules::containHighScore)) return Screen::newBest;
    if (Shown(Modules::containOpenBox)) return Screen::mysteryBox;
    if (Shown(Modules::containAchievement)) return Screen::leaderboards;
    if (page && Shown(page->findOpponentsBox)) return Screen::findOpponent;
    if (page && Modules::statusGame == StatusGame::menu && Shown(page->containMainGame) &&
        Shown(page->containUIMenu) && !page->AnyDialogOpen()) {
        return Screen::menu;
    }
    return Screen::none;
}

bool MenuDriver::Click(const std::string& name) const {
    UISystem* ui = UISystem::Of(engine_);
    return ui && ui->Click(name);
}

// The list order is the priority: the first name that takes the click ends the search, and an
// empty result means none did.
std::string MenuDriver::ClickFirst(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        if (Click(name)) return name;
    }
    return "";
}

bool MenuDriver::PerformAction(const std::string& name) {
    PageMainGame* page = PageMainGame::Current();
    if (name != kResetGameAction || !page) return false;
    page->ResetGame();
    return true;
}

std::string MenuDriver::LeavePage(PageMainGame* page, const char* what) {
    std::string pressed = ClickFirst(settings_.returnButtons);
    if (!pressed.empty() || !page) return pressed;
    // The page has no button back yet: the bot goes back to the menu as the page's home button
    // will, so that back-to-back runs go on.
    if (!fallbackLogged_) {
        Log::Info(std::string("Autopilot: the ") + what +
                  " page has no button back to the menu yet; going back as its home button would");
        fallbackLogged_ = true;
    }
    ++pageFallbacks_;
    // Not input, so a recording keeps it by name for its replay to take the same step.
    if (auto* recorder = engine_.GetSystem<ReplayRecorder>()) recorder->OnAction(kResetGameAction);
    PerformAction(kResetGameAction);
    return "ResetGame";
}

std::string MenuDriver::Tick(double now, PageMainGame* page, int revivalsThisRun) {
    const Screen seen = Read(page);
    if (seen != screen_) {
        screen_ = seen;
        since_ = now;
        return "";
    }
    const double wait = seen == Screen::menu ? settings_.menuDelay : settings_.dialogDelay;
    if (seen == Screen::none || now - since_ < wait) return "";
    // Pressed or not, look again only after another pause: buttons may still be opening.
    since_ = now;
    switch (seen) {
        case Screen::none:
            return "";
        case Screen::advert:
            return ClickFirst(settings_.dismissButtons);
        case Screen::saveMe:
            // With revivals left but too few keys, it presses revive as a player would and answers
            // the buy-keys dialog that follows; otherwise it revives or presses beside the offer.
            if (ShouldRevive(Modules::totalKey, Modules::timeSaveMe, revivalsThisRun,
                             settings_.revivalsPerRun) ||
                revivalsThisRun < settings_.revivalsPerRun) {
                return Click("ButtonSaveMe") ? "ButtonSaveMe" : "";
            }
            return Click("PanelOutside") ? "PanelOutside" : "";
        case Screen::bonusBox:
            return Click("ButtonCloseBox") ? "ButtonCloseBox" : "";
        case Screen::buyKeys:
            // It buys nothing: apply only when keys came in meanwhile, else end the run.
            if (ShouldRevive(Modules::totalKey, Modules::timeSaveMe, revivalsThisRun,
                             settings_.revivalsPerRun))
                return Click("ButtonApply") ? "ButtonApply" : "";
            return Click("ButtonCancel") ? "ButtonCancel" : "";
        case Screen::rate:
            return Click("ButtonCloseRate") ? "ButtonCloseRate" : "";
        case Screen::pause:
            return Click("ButtonResume") ? "ButtonResume" : "";
        case Screen::newBest:
            return Click("TapToContinue") ? "TapToContinue" : "";
        case Screen::mysteryBox:
            // A tap opens the box, the next one takes the prize and goes on (taps in the second
            // after an opening are ignored by the page; the bot simply taps again later).
            return Click("TapOpenBox") ? "TapOpenBox" : "";
        case Screen::leaderboards:
            return LeavePage(page, "leaderboards");
        case Screen::findOpponent:
            return "";  // the dialog pairs and starts the race by itself
        case Screen::resultOnline:
            return Click("ButtonOkay") ? "ButtonOkay" : "";
        case Screen::menu:
            if (online_) return Click("Online") ? "Online" : "";
            return Click("TapToPlay") ? "TapToPlay" : "";
    }
    return "";
}

}  // namespace tb
