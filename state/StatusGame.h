#pragma once
// The global status of the game, held in Modules::statusGame; every per-frame and per-step handler
// of the run simulation checks it.

#include "platform/scene/FieldTraits.h"

namespace tb {

enum class StatusGame : int {
    menu = 0,         // the main menu or another page is shown; no run
    start = 1,        // a run is being started (intro)
    play = 2,         // the run is in progress; the simulation moves
    pause = 3,        // the run is paused
    flyScene = 4,     // the hero flies between scenes
    over = 5,         // the run has ended
    bonusEffect = 6,  // the transition into or out of the bonus road
    stop = 7,         // the simulation is frozen
};

}  // namespace tb

TB_ENUM_NAMES(tb::StatusGame, "menu", "start", "play", "pause", "flyScene", "over", "bonusEffect", "stop")
