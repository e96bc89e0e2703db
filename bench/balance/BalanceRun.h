#pragma once
// One seeded autopilot process's runs, measured frame by frame from what the run shows: how long
// each run was played, how much of it was spent in flight, its coins, score, crashes and the
// track's speed factor at each second of play.

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb::balance {

struct RunFigures {
    double playSeconds = 0;    // running time, dialogs and pauses left out
    double flyingSeconds = 0;  // rides, trampolines, balloons and the bonus road
    double score = 0;
    int coins = 0;
    bool cut = false;  // still running when the time limit came
    std::vector<std::string> crashes;
    std::vector<float> speedBySecond;  // speedGame at each whole second of play
};

struct PlayRequest {
    float skill = 0.8f;
    unsigned seed = 1;
    int runs = 3;                  // runs to play, the tutorial run first
    double runLimitSeconds = 900;  // of play; a longer run is cut there
};

// Plays in this process (it must not have started an engine yet); the runs after the first-run
// tutorial one, or an error message.
std::vector<RunFigures> PlaySeed(const PlayRequest& request, std::string& error);

Json ToJson(const RunFigures& run);
RunFigures RunFromJson(const Json& j);

}  // namespace tb::balance
