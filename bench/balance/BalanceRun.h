#pragma once
// One seeded autopilot process's runs, measured frame by frame from what the run shows: how long
// each run was played, how much of it was spent in flight, its coins, score, crashes and the
// track's speed factor at each second of play.

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb::balance {

// Where a crash happened: the chunk under the hero and how far into it (from the end the hero
// meets first), so that the places where many runs end can be found in the chunk files.
struct CrashPlace {
    double at = 0;  // seconds of play into the run
    std::string kind;
    std::string chunk;  // code, empty when no chunk was under the hero
    float intoChunk = 0;
    float x = 0;  // the hero's, lanes at -5, 0, 5
};

struct RunFigures {
    double playSeconds = 0;    // running time, dialogs and pauses left out
    double flyingSeconds = 0;  // rides, trampolines, balloons and the bonus road
    double score = 0;
    int coins = 0;
    bool cut = false;  // still running when the time limit came
    std::vector<std::string> crashes;
    std::vector<CrashPlace> places;    // one per crash, in order
    std::vector<float> speedBySecond;  // speedGame at each whole second of play
};

// What a seed's process brought back: its runs, and why fewer came than were asked for.
struct SeedResult {
    std::vector<RunFigures> runs;
    int tutorialCut = 0;       // the tutorial run itself outlasted the limit (it is left out anyway)
    std::string shortBecause;  // empty when every run asked for was measured
};

struct PlayRequest {
    float skill = 0.8f;
    unsigned seed = 1;
    int runs = 3;                  // runs to play, the tutorial run first
    double runLimitSeconds = 900;  // of play; a longer run is cut there
};

// Plays in this process (it must not have started an engine yet); the runs after the first-run
// tutorial one, or an error message. A run cut at the limit ends the seed (the bot would play it
// on and on), and `shortBecause` says so.
SeedResult PlaySeed(const PlayRequest& request, std::string& error);

Json ToJson(const RunFigures& run);
RunFigures RunFromJson(const Json& j);

}  // namespace tb::balance
