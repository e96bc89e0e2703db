#pragma once
// A bot that plays the game the way a person does (trundlebolt --autoplay): it reads the screen
// (the track ahead, the hero, the page and dialogs in front) and answers only through the input a
// player has: swipes, double taps and keys queued into the engine's input, and button presses
// through the interface. It never writes game state.
//
// Once a frame, in the input phase, it feeds the next touch event of the gesture under way, keeps
// its run summary, and either plays (the tutorial's steps on a fresh store, then the track) or
// moves through the menus. Seeded: one seed gives the same choices, and with the game's own seed
// the same runs.
//
//     Autopilot::Install(engine, options);  // skill, seed, run limit
//
// The state dump gains the "autoplay" section (docs/automation.md).

#include <memory>
#include <optional>
#include <string>

#include "autoplay/AutopilotSettings.h"
#include "autoplay/Decider.h"
#include "autoplay/MenuDriver.h"
#include "autoplay/RunSummary.h"
#include "autoplay/TouchPad.h"
#include "autoplay/TrackReader.h"
#include "platform/core/Json.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Handle.h"
#include "state/StatusGame.h"

namespace tb {

class Engine;
class HeroController;
class PageMainGame;
class TerrainController;

struct AutopilotOptions {
    std::optional<float> skill;  // 0..1; empty: the settings' default
    uint32_t seed = 0;
    std::string settingsFile;  // empty: settings/Autopilot.json among the assets
    int runLimit = 0;          // > 0: finished() once this many runs have been played
    bool online = false;       // from the menu it races online instead of running alone
};

class Autopilot : public EngineSystem {
public:
    Autopilot(Engine& engine, AutopilotOptions options);
    // Adds the bot to the engine and its section to the state dump.
    static Autopilot& Install(Engine& engine, AutopilotOptions options);

    void PollInput() override;

    bool finished() const { return options_.runLimit > 0 && summary_.runsPlayed() >= options_.runLimit; }
    const RunSummary& summary() const { return summary_; }
    const AutopilotSettings& settings() const { return settings_; }
    float skill() const { return decider_.skill(); }
    Json Dump() const;

private:
    PageMainGame* Page();
    void Observe(double now, PageMainGame* page);
    void Play(double now, HeroController& hero, PageMainGame& page);
    void PlayTutorial(double now, HeroController& hero);
    void UseBoosts(double now);
    void Think(double now, HeroController& hero, TerrainController& track);
    void Perform(Move move);
    std::string CrashKind(const HeroController& hero) const;
    void MeasureTrack(TerrainController* track, double gameNow);

    Engine& engine_;
    AutopilotOptions options_;
    AutopilotSettings settings_;
    TouchPad pad_;
    TrackReader reader_;
    Decider decider_;
    MenuDriver menus_;
    RunSummary summary_;
    TrackView view_;

    Handle<PageMainGame> page_;
    StatusGame lastStatus_ = StatusGame::menu;
    bool sawTutorial_ = false;
    bool lastBooked_ = false;
    double nextThink_ = 0;
    double nextMenuLook_ = 0;
    double nextTutorialStep_ = 0;
    double runPlayingSince_ = -1;  // when the current run reached play, for the boosts
    int boostsDone_ = 0;
    float groundY_ = 0;
    // The track's speed, measured from a chunk's movement between two looks.
    Handle<GameObject> measuredChunk_;
    float measuredZ_ = 0;
    double measuredAt_ = 0;
    float speed_ = 0;
    Move lastMove_ = Move::none;
    int moves_ = 0;
    std::string lastButton_;
};

}  // namespace tb
