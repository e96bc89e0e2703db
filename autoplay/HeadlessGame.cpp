/*
 * Builds the engine, installs the interface and the bot, and loads the splash scene, then steps
 * frames of fixed length on demand. Game time follows the number of frames, not the clock.
 */
#include "autoplay/HeadlessGame.h"

#include <chrono>
#include <thread>

#include "app/wiring/WireGame.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/UISystem.h"
#include "state/StartUp.h"

namespace tb {

HeadlessGame::HeadlessGame(const std::string& assetsDir, const std::string& generatedDir,
                           const std::string& prefsDir, AutopilotOptions bot) {
    prefs_ = StartUp::OpenPreferences(prefsDir);
    engine_ = std::make_unique<Engine>(assetsDir);
    engine_->AddAssetRoot(generatedDir);
    WireGame();
    StartUp::Prepare(*engine_);
    UISystem::Install(*engine_);
    bot_ = &Autopilot::Install(*engine_, std::move(bot));
    // Without a preference store the scene is not loaded, and ReachGameScene then returns false at
    // once.
    ok_ = prefs_ && engine_->LoadSceneNow("Splash");
}

HeadlessGame::~HeadlessGame() { engine_.reset(); }

bool HeadlessGame::ReachGameScene(double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (ok_ && engine_->sceneName() != "MainGame" && std::chrono::steady_clock::now() < deadline) {
        engine_->Frame(kFrame);
        // The short sleep leaves the loading threads processor time between frames.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return ok_ && engine_->sceneName() == "MainGame";
}

// Runs without pausing, so 60 frames are one game second however quickly they finish.
void HeadlessGame::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Frame(kFrame);
}

}  // namespace tb
