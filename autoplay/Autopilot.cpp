/*
 * Plays the game frame by frame: PollInput advances the gesture under way, lets Observe compare
 * the game's status with that of the frame before, then hands control to the run or to the menus.
 * In a run, Play follows the tutorial, or spends boosts and then has Think turn the hero and the
 * track into a Decider move, which Perform queues as a gesture. A busy pad holds back new
 * decisions, and separate due times pace thinking, menus and tutorial steps. Observe must run
 * before the playing code, because it sets the run start and track speed used there.
 */
#include "autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "run/HeroController.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The flight and the bonus effect count as running too, so the bot keeps steering through them and
// a crash there is still recorded.
bool Running(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

std::string SettingsPath(const Engine& engine, const AutopilotOptions& options) {
    if (!options.settingsFile.empty()) return options.settingsFile;
    return engine.FindAsset("settings/Autopilot.json");
}

// The reading for skill: a bad number falls back to the settings' default.
float ChooseSkill(const AutopilotOptions& options, const AutopilotSettings& settings) {
    // No skill given is normal and silent; a given one outside 0 to 1, or not finite, is logged.
    // The finite test is needed because NaN would pass both comparisons.
    if (!options.skill) return settings.defaultSkill;
    if (!std::isfinite(*options.skill) || *options.skill < 0 || *options.skill > 1) {
        Log::Error("Autopilot: the skill must be from 0 to 1; the default is used");
        return settings.defaultSkill;
    }
    return *options.skill;
}

}  // namespace

// Members are initialised in the order the class declares them, so options_ is ready when the
// settings path is chosen, and settings_ is loaded before the pad, reader, decider and menus are
// built from it. Reordering the fields would break this.
Autopilot::Autopilot(Engine& engine, AutopilotOptions options)
    : engine_(engine),
      options_(std::move(options)),
      settings_(AutopilotSettings::Load(SettingsPath(engine, options_))),
      pad_(engine, settings_.startPoints, settings_.swipePixels),
      reader_(settings_),
      decider_(settings_, ChooseSkill(options_, settings_), options_.seed),
      menus_(engine, settings_, options_.online) {}

Autopilot& Autopilot::Install(Engine& engine, AutopilotOptions options) {
    // The engine takes ownership of the bot; the dump section and the returned reference only
    // borrow it, so they are valid for as long as the engine keeps the system.
    Autopilot* bot = engine.AddSystem(std::make_unique<Autopilot>(engine, std::move(options)));
    engine.AddDumpSection("autoplay", [bot] { return bot->Dump(); });
    return *bot;
}

PageMainGame* Autopilot::Page() {
    // The handle saves a lookup each frame; once it no longer yields a page, the current one is
    // fetched and remembered.
    if (PageMainGame* page = page_.Get()) return page;
    PageMainGame* page = PageMainGame::Current();
    page_ = page;
    return page;
}

void Autopilot::PollInput() {
    const double now = engine_.time.unscaledTime;
    // Comes before every early return, so a gesture already begun is carried to its end even if
    // the page or the run goes away meanwhile.
    pad_.Advance();
    PageMainGame* page = engine_.sceneName() == "MainGame" ? Page() : nullptr;
    // Called even with a null page: leaving the MainGame scene is one of the ways a run ends.
    Observe(now, page);
    if (!page) return;
    HeroController* hero = page->Hero();
    const bool hudShown = page->containUIPlay && page->containUIPlay->activeInHierarchy();
    // A paused game, a hidden HUD or an open dialog falls through to the menu code, although the
    // status may still say play.
    if (hero && hudShown && Running(Modules::statusGame) && engine_.time.timeScale > 0 &&
        !page->AnyDialogOpen()) {
        menus_.RunResumed(now);
        Play(now, *hero, *page);
        return;
    }
    if (now < nextMenuLook_ || pad_.busy()) return;
    // At most ten menu looks a second. Unscaled time is used, so the menus go on working while the
    // game's time scale is 0.
    nextMenuLook_ = now + 0.1;
    std::string pressed = menus_.Tick(now, page, summary_.revivalsThisRun());
    if (!pressed.empty()) lastButton_ = pressed;
}

void Autopilot::Observe(double now, PageMainGame* page) {
    const StatusGame status = Modules::statusGame;
    if (Modules::gameGuide == "YES" && page) sawTutorial_ = true;
    // The sawTutorial_ test keeps a store whose tutorial was already done from being reported as
    // finishing it.
    if (sawTutorial_ && Modules::gameGuide != "YES") summary_.TutorialFinished(now);

    // A run begins on the change from menu to start or play, not on the state itself. The boosts'
    // clock stays at -1 until play is reached, since start may come first.
    if (page && !summary_.inRun() && lastStatus_ == StatusGame::menu &&
        (status == StatusGame::start || status == StatusGame::play)) {
        summary_.BeginRun(now);
        runPlayingSince_ = -1;
        boostsDone_ = 0;
    }
    if (summary_.inRun()) {
        HeroController* hero = page ? page->Hero() : nullptr;
        // Only the frame on which a running status turns to over counts, so one crash is not
        // recorded again while the game over page stays up.
        if (Running(lastStatus_) && status == StatusGame::over)
            summary_.Crash(hero ? CrashKind(*hero) : "outOfWorld");
        if (lastStatus_ == StatusGame::over && status == StatusGame::play) summary_.Revived();
        if (status == StatusGame::play && runPlayingSince_ < 0) runPlayingSince_ = now;
        // On the frame that returns to the menu the score and coins are not taken over, so
        // EndRunAsLastSeen closes the run with the figures of an earlier frame.
        const bool leftForMenu = status == StatusGame::menu && lastStatus_ != StatusGame::menu;
        if (!leftForMenu) summary_.UpdateCurrent(Modules::scorePlayer, Modules::coinPlayer);
        TerrainController* track = page ? page->gameObject()->GetComponent<TerrainController>() : nullptr;
        MeasureTrack(track, engine_.time.time);
        // Booked by the run end, or left for the menu another way (the pause's home button).
        const bool booked = Modules::runEndBooked;
        // Only the change to booked ends the run; a flag still set from before does not. This is
        // why lastBooked_ is updated below on every frame, in a run or not.
        if ((booked && !lastBooked_) || !page) {
            summary_.EndRun(now, Modules::scorePlayer, Modules::coinPlayer);
        } else if (leftForMenu) {
            summary_.EndRunAsLastSeen(now);
        }
    }
    lastBooked_ = Modules::runEndBooked;
    lastStatus_ = status;
}

// Compares the front chunk's z with the previous look; the track moves towards lower z. From 12 to
// 11.5 in 0.025 s is 20 units a second, and with speed_ at 16 the smoothed value becomes 18. The
// first reading is taken whole. A new front chunk only sets a fresh starting point.
void Autopilot::MeasureTrack(TerrainController* track, double gameNow) {
    GameObject* chunk =
        track && !track->listShowTerrain.empty() ? track->listShowTerrain.front().Get() : nullptr;
    if (!chunk) {
        measuredChunk_ = nullptr;
        return;
    }
    const float z = chunk->transform().position().z;
    // Game time stands still during a pause, so this also prevents a division by zero.
    if (measuredChunk_.Get() == chunk && gameNow > measuredAt_) {
        const float moved = measuredZ_ - z;
        // A step backwards or of 100 and more is taken as a repositioned chunk, not as running,
        // and is left out of both distance and speed.
        if (moved >= 0 && moved < 100) {
            if (Modules::statusGame == StatusGame::play) summary_.AddDistance(moved);
            const float now = moved / static_cast<float>(gameNow - measuredAt_);
            speed_ = speed_ <= 0 ? now : speed_ + (now - speed_) * 0.5f;
        }
    }
    measuredChunk_ = chunk;
    measuredZ_ = z;
    measuredAt_ = gameNow;
}

std::string Autopilot::CrashKind(const HeroController& hero) const {
    switch (hero.statusHero) {
        case StatusHero::fallA:
            // One status covers both falls, so the clip that is playing tells them apart.
            return hero.ClipPlaying() == hero.aniDieFront.name() ? "front" : "back";
        case StatusHero::fallB:
            return "backScene";
        case StatusHero::fallC:
            return "policeCatch";
        default:
            return "outOfWorld";
    }
}

void Autopilot::Play(double now, HeroController& hero, PageMainGame& page) {
    // The ground height is kept from the last moment on the ground, so during a jump the reader
    // still measures obstacles from the floor. It is updated before the busy check so that a
    // gesture does not delay it.
    if (hero.doneJumpHero && !hero.checkFalling && !hero.mesStartJump)
        groundY_ = hero.transform().position().y;
    if (pad_.busy()) return;
    if (Modules::gameGuide == "YES") {
        PlayTutorial(now, hero);
        return;
    }
    UseBoosts(now);
    // The pad is asked again because UseBoosts may just have queued a gesture.
    if (pad_.busy() || now < nextThink_) return;
    TerrainController* track = page.gameObject()->GetComponent<TerrainController>();
    if (!track) return;
    Think(now, hero, *track);
}

void Autopilot::PlayTutorial(double now, HeroController& hero) {
    if (now < nextTutorialStep_ || Modules::statusGame != StatusGame::play) return;
    // Each step waits for the previous move to finish, as well as for the delay set below. A step
    // outside 0 to 5 sends nothing and sets no delay.
    const bool settled = hero.doneMoveLeftRight && hero.doneJumpHero && hero.doneBackHero &&
                         !hero.checkFalling && !hero.mesStartJump && !hero.isDown;
    if (!settled) return;
    // What each step's hint asks for.
    switch (Modules::stepGuide) {
        case 0:
            pad_.Queue(Gesture::swipeLeft);
            break;
        case 1:
            pad_.Queue(Gesture::swipeRight);
            break;
        case 2:
            pad_.Queue(Gesture::swipeUp);
            break;
        case 3:
            pad_.Queue(Gesture::swipeDown);
            break;
        case 4:
            pad_.Queue(Gesture::doubleTap);
            break;
        case 5:
            pad_.PressKey(Key::h);
            break;
        default:
            return;
    }
    ++moves_;
    nextTutorialStep_ = now + settings_.tutorialStepDelay;
}

void Autopilot::UseBoosts(double now) {
    if (runPlayingSince_ < 0 || Modules::statusGame != StatusGame::play || boostsDone_ >= 3) return;
    // One boost at a time, a moment apart, once the run is under way.
    const double due = runPlayingSince_ + 0.6 + 0.3 * boostsDone_;
    if (now < due) return;
    // The counter moves on whether or not the boost is used, so a boost that is switched off or
    // not in stock is skipped for this run, not retried.
    switch (boostsDone_++) {
        case 0:
            if (settings_.scoreBoosterAtStart && Modules::totalScoreBooster >= 1) pad_.PressKey(Key::b);
            break;
        case 1:
            if (settings_.headStartAtStart && Modules::totalHeadStart >= 1 && Modules::allowUseHoverbike)
                pad_.PressKey(Key::h);
            break;
        case 2:
            // Strictly more than keepBoards: with 3 to keep, the board is used from a stock of 4
            // upwards.
            if (settings_.hoverboardAtStart && Modules::totalSkis > settings_.keepBoards &&
                !Modules::useSkis) {
                pad_.Queue(Gesture::doubleTap);
            }
            break;
        default:
            break;
    }
}

void Autopilot::Think(double now, HeroController& hero, TerrainController& track) {
    nextThink_ = now + settings_.thinkSeconds;
    HeroState state;
    state.lane = std::clamp(hero.numberLaneNew, -1, 1);
    state.changingLane = hero.mesStartMove || !hero.doneMoveLeftRight;
    state.grounded = hero.doneJumpHero && !hero.checkFalling && !hero.mesStartJump;
    state.ducking = hero.isDown;
    state.steppingBack = hero.mesStartBack || !hero.doneBackHero;
    // On the bonus road the hero runs on a deck with gaps in it, as on foot (outward swipes from an
    // outer lane do nothing there, as anywhere), and the hoverboard is refused.
    state.riding = Modules::statusGame != StatusGame::play || Modules::useRocket || Modules::useJumper ||
                   Modules::useCable;
    state.onBoard = Modules::useSkis;
    state.canBoard = Modules::totalSkis >= 1 && !Modules::useSkis && !Modules::useBonus;

    HeroPlace place;
    place.position = hero.transform().position();
    place.lane = state.lane;
    place.groundY = groundY_;
    place.laneWidth = hero.moveLeftRight > 0 ? hero.moveLeftRight : 5;
    place.flying = state.riding;
    // speed_ is 0 until two looks at one chunk have been made, so the reader is given at least 1.
    reader_.Read(track.listShowTerrain, place, std::max(speed_, 1.0f), view_);
    Perform(decider_.Decide(state, view_));
}

void Autopilot::Perform(Move move) {
    if (move == Move::none) return;
    switch (move) {
        case Move::left:
            pad_.Queue(Gesture::swipeLeft);
            break;
        case Move::right:
            pad_.Queue(Gesture::swipeRight);
            break;
        case Move::jump:
            pad_.Queue(Gesture::swipeUp);
            break;
        case Move::duck:
            pad_.Queue(Gesture::swipeDown);
            break;
        case Move::hoverboard:
            pad_.Queue(Gesture::doubleTap);
            break;
        case Move::none:
            break;
    }
    lastMove_ = move;
    // Only moves decided here and tutorial steps are counted; boosts are not.
    ++moves_;
    // The hero shows the move a frame after the gesture ends; no second look before that.
    nextThink_ = std::max(nextThink_, engine_.time.unscaledTime + 2.0 / 60.0);
}

Json Autopilot::Dump() const {
    Json j = summary_.ToJson();
    j["skill"] = decider_.skill();
    j["seed"] = options_.seed;
    j["screen"] = ScreenName(menus_.screen());
    j["moves"] = moves_;
    j["lastMove"] = MoveName(lastMove_);
    j["lastButton"] = lastButton_;
    j["overlooked"] = decider_.overlooked();
    j["pageFallbacks"] = menus_.pageFallbacks();
    return j;
}

}  // namespace tb
