#pragma once
// The autopilot's tuning, read from assets/settings/Autopilot.json: how it reads the track, when it
// reacts, what skill does to it, and how it gets through the menus. A missing or bad value keeps
// its default and is logged, so a broken file makes a worse bot, never a crash.

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace tb {

struct AutopilotSettings {
    // Reading the track (units relative to the hero's feet).
    float lookAheadSeconds = 1.8f;
    float laneHalfWidth = 2.0f;
    float duckAbove = 1.5f;
    float overheadAbove = 4.5f;
    float jumpTop = 2.6f;
    float roofTop = 4.6f;
    float roofMinLength = 4.0f;
    float walkableStep = 0.6f;
    float gapDepth = 5.5f;
    float gapJumpLength = 12.0f;
    // Timing (seconds).
    float thinkSeconds = 0.05f;
    float jumpLead = 0.34f;
    float roofJumpLead = 0.5f;
    float duckLead = 0.3f;
    float dodgeLead = 0.95f;
    float dodgeMargin = 0.35f;
    float laneChangeSeconds = 0.3f;
    float laneClearAfter = 0.45f;
    float besideBehind = 2.5f;
    float besideAhead = 3.0f;
    float collectSeconds = 1.2f;
    // Skill.
    float defaultSkill = 0.8f;
    float lateReaction = 0.3f;
    float missChance = 0.25f;
    float wrongChance = 0.15f;
    // Menus and boosts.
    float menuDelay = 0.8f;
    float dialogDelay = 0.6f;
    float tutorialStepDelay = 0.7f;
    int revivalsPerRun = 1;
    bool hoverboardAtStart = true;
    int keepBoards = 1;
    bool scoreBoosterAtStart = true;
    bool headStartAtStart = false;
    std::vector<std::string> returnButtons{"ButtonPlay", "ButtonGoHome"};
    std::vector<std::string> dismissButtons{"Close", "ButtonCloseRate", "ButtonResume"};
    // Gestures (reference pixels, origin top left).
    std::vector<Vec2> startPoints{{190, 430}, {240, 470}, {290, 430}};
    float swipePixels = 120;

    // Reads the settings from parsed JSON; every value that is absent keeps its default, every bad
    // one is logged as an error and keeps its default too.
    static AutopilotSettings FromJson(const Json& data);
    // Reads the file; a missing or unreadable file gives the defaults, logged.
    static AutopilotSettings Load(const std::string& path);
};

}  // namespace tb
