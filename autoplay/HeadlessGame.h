#pragma once
// The whole game brought up in this process without a window, as the headless runner does, with
// the autopilot playing: a preference store in the given folder, the engine on the real assets,
// the interface, the bot, and the splash scene. For benchmarks and soak runs that measure the
// process itself; frames are exactly 1/60 s.

#include <memory>
#include <string>

#include "autoplay/Autopilot.h"

namespace tb {

class Engine;
class PreferenceStore;

class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `assetsDir` and `generatedDir`: the assets and those generated at build time (TB_ASSETS_DIR and
    // TB_GENERATED_ASSETS_DIR of the caller's target).
    HeadlessGame(const std::string& assetsDir, const std::string& generatedDir, const std::string& prefsDir,
                 AutopilotOptions bot);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Steps frames until the game scene is in place (the loading scene reads on other threads, so
    // this waits up to `wallSeconds` of real time); false when it never came.
    bool ReachGameScene(double wallSeconds = 30);
    void Frames(int count);
    Engine& engine() { return *engine_; }
    Autopilot& bot() { return *bot_; }
    bool ok() const { return ok_; }

private:
    // The store outlives the engine, whose components may still save as they go.
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Engine> engine_;
    Autopilot* bot_ = nullptr;
    bool ok_ = false;
};

}  // namespace tb
