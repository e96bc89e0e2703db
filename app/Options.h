#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <optional>
#include <string>

namespace tb {

struct Options {
    bool headless = false;
    bool realtime = false;  // headless frames paced to the clock, for runs that meet others online
    bool help = false;
    std::string prefsDir;  // empty: the user's data folder
    std::string assetsDir;
    std::string logFile;  // empty: <prefsDir>/trundlebolt.log
    uint32_t seed = 0;
    bool seedGiven = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::string scriptFile;
    std::string dumpStateFile;
    std::string screenshotFile;
    std::string firstScene;              // empty: the splash scene
    bool autoplay = false;               // the autopilot plays (autoplay/Autopilot.h)
    std::optional<float> autoplaySkill;  // 0..1; empty: the autopilot's default
    int autoplayRuns = 0;                // > 0: stop once the autopilot has played this many runs
    bool autoplayOnline = false;         // the autopilot races online from the menu
    std::optional<int> showReminder;     // only show this pending reminder of --prefs and exit
    std::string videosDir;               // run videos; empty: the player's videos folder (windowed only)
    std::string recordFile;              // write a replay of this session (docs/automation.md)
    std::string replayFile;              // play this replay back instead of live input
    std::string replayToScriptFile;      // with replayFile: only write it as a script here and exit
    std::string traceStateFile;          // the state of every traced frame, a line each
    int64_t traceFrom = 0;               // the first frame traced
    int64_t traceTo = INT64_MAX;         // the last frame traced
    bool stats = false;                  // the render and frame-time overlay, and the start-up time
};

// A headless autoplay run without --seconds, --frames or --autoplay-runs stops after this much
// game time.
inline constexpr double kAutoplayDefaultSeconds = 600;

// The longest run the command line asks for: about 115 days of game time, which no soak needs and
// which keeps every limit a finite, reachable one.
inline constexpr double kMaxSeconds = 1e7;
inline constexpr long long kMaxFrames = 600'000'000;

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
std::string DefaultPrefsDir();

}  // namespace tb
