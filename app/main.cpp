// The game executable: the desktop game in a window, or with --headless the same engine loop
// without one, as fast as it runs.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/GameStats.h"
#include "app/InstallLayout.h"
#include "app/Options.h"
#include "app/ReplaySession.h"
#include "app/RunReplays.h"
#include "app/Runtime.h"
#include "app/wiring/WireGame.h"
#include "autoplay/Autopilot.h"
#include "autoplay/MenuDriver.h"
#include "online/NetworkMagnager.h"
#include "platform/automation/Replay.h"
#include "platform/automation/ReplayRecorder.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/automation/StateDump.h"
#include "platform/automation/StateTrace.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/recording/DesktopRecordingService.h"
#include "platform/render/InterfaceRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "state/PoolBuilder.h"
#include "state/StartUp.h"

namespace {

const tb::GameFolders& Folders() {
    static const tb::GameFolders folders = tb::FindGameFolders();
    return folders;
}

std::string FindAssets(const tb::Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("TRUNDLEBOLT_ASSETS"); env && *env) return env;
    return Folders().assets;
}

constexpr const char* kFirstScene = "Splash";
// Of a 1/60 s frame, what building the pools may take: the loading screen draws in the rest.
constexpr double kPoolBudgetSeconds = 0.010;

// The image file of one of the game's icon names, for desktop notifications; "" when there is none.
std::string IconFile(const std::string& name) {
    if (name.empty()) return "";
    std::error_code ec;
    const std::filesystem::path file =
        std::filesystem::path(Folders().generated) / "textures" / (name + ".png");
    return std::filesystem::exists(file, ec) ? std::filesystem::absolute(file, ec).string() : "";
}

// The desktop's reminders, kept in the data folder. A headless run only keeps them there: it shows
// nothing on the desktop and leaves no timer behind.
tb::DesktopNotificationService* InstallNotifications(const tb::Options& options) {
    tb::DesktopNotificationService::Options o;
    std::error_code ec;
    const std::string prefs = std::filesystem::absolute(options.prefsDir, ec).string();
    o.pendingFile = prefs + "/reminders.json";
    o.iconFile = IconFile;
    if (options.headless) {
        o.show = [](const tb::NotificationContent& content, const std::string&) {
            tb::Log::Info("Notifications: (headless, not shown) " + content.title + ": " + content.text);
            return true;
        };
    } else {
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) o.showCommand = {self.string(), "--prefs", prefs};
    }
    auto service = std::make_unique<tb::DesktopNotificationService>(std::move(o));
    tb::DesktopNotificationService* desktop = service.get();
    tb::Notifications::Install(std::move(service));
    return desktop;
}

// Run videos from what the renderer draws. A headless run records only into a folder it is given,
// and opens nothing on a desktop.
tb::DesktopRecordingService* InstallRecording(const tb::Options& options, tb::Engine& engine,
                                              tb::RenderSystem* renderer) {
    if (!renderer) return nullptr;
    tb::DesktopRecordingService::Options o;
    o.folder = options.videosDir;
    if (options.headless) {
        o.open = [](const std::string& path) {
            tb::Log::Info("Recording: (headless, not opened) " + path);
            return true;
        };
        // Headless frames run faster than real time: the video keeps them all.
        o.keepEveryFrame = true;
    }
    auto service = std::make_unique<tb::DesktopRecordingService>(std::move(o));
    tb::DesktopRecordingService* desktop = service.get();
    desktop->Attach(engine, *renderer);
    tb::Recording::Install(std::move(service));
    return desktop;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = tb::GameStats::Clock::now();
    std::string error;
    auto parsed = tb::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(tb::UsageText(), stdout);
        return 0;
    }
    // A replay is read first: a file that cannot be played stops the game before anything starts,
    // and its copy of the saved data takes the place of the player's.
    std::optional<tb::Replay> replay;
    tb::ReplayScratch scratch;
    if (!parsed->replayFile.empty()) {
        const int status = tb::PrepareReplay(*parsed, FindAssets(*parsed), replay, scratch);
        if (status >= 0) return status;
    }
    const tb::Options& options = *parsed;
    std::error_code ec;
    std::filesystem::create_directories(options.prefsDir, ec);
    if (ec) {
        std::fprintf(stderr, "trundlebolt: cannot create the data folder %s: %s\n", options.prefsDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    tb::Log::OpenFile(options.logFile.empty() ? options.prefsDir + "/trundlebolt.log" : options.logFile);
    if (options.seedGiven) tb::Random::Seed(options.seed);
    if (replay) tb::Random::Seed(replay->seed);
    // A recording needs a known seed: without --seed, the one the generator starts from. Every
    // session but a replay is recorded (its runs can be watched again).
    const uint32_t recordSeed = options.seedGiven ? options.seed : tb::Random::kDefaultSeed;
    if (!replay) tb::Random::Seed(recordSeed);
    if (options.showReminder) {
        return tb::DesktopNotificationService::ShowFromFile(options.prefsDir + "/reminders.json",
                                                            *options.showReminder, IconFile);
    }

    std::optional<tb::Script> script;
    if (!options.scriptFile.empty()) {
        script = tb::ReadScriptFile(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
            return 2;
        }
    }

    // Opened before the engine, so that it outlives every component that may still save.
    std::unique_ptr<tb::PreferenceStore> prefs = tb::StartUp::OpenPreferences(options.prefsDir);
    if (!prefs) return 1;
    tb::DesktopNotificationService* notifications = InstallNotifications(options);
    std::optional<tb::LocalServers> localServers;
    if (!options.headless) localServers.emplace(Folders(), options.prefsDir);

    // Declared first, so the window and its GL context outlive the engine's renderer.
    tb::Runtime runtime;
    tb::Engine engine(FindAssets(options));
    engine.AddAssetRoot(Folders().generated);
    tb::WireGame();
    if (const char* rooms = std::getenv("TRUNDLEBOLT_ROOMS"); rooms && *rooms)
        tb::NetworkMagnager::ServerAddress() = rooms;
    tb::StartUp::Prepare(engine);
    bool screenshots = !options.screenshotFile.empty() || !options.videosDir.empty();
    if (script) {
        for (const auto& c : script->commands) screenshots = screenshots || c.verb == "screenshot";
    }
    if (!runtime.Start(engine, options.headless, screenshots, error)) {
        std::fprintf(stderr, "trundlebolt: %s%s\n", error.c_str(),
                     options.headless ? "" : " (--headless runs without a window)");
        return 1;
    }

    // The interface before any scene, so its event system updates first; drawn when there is a renderer.
    tb::UISystem::Install(engine);
    if (tb::RenderSystem* renderer = runtime.renderer()) tb::InterfaceRenderer::Install(engine, *renderer);
    tb::GameStats stats(engine, runtime.renderer(), options.stats, launched);
    tb::DesktopRecordingService* recording = !options.headless || !options.videosDir.empty()
                                                 ? InstallRecording(options, engine, runtime.renderer())
                                                 : nullptr;

    // The window builds the track pools in the loading screen's first step, headless sessions one
    // piece a step (their kept dumps count on it), and a replay at the pace it was recorded with.
    if (replay)
        tb::PoolBuilder::piecesPerStep = replay->piecesPerStep;
    else if (!options.headless)
        tb::PoolBuilder::piecesPerStep = tb::PoolBuilder::kAllPieces;
    tb::ReplayRecorder* recorder = nullptr;
    tb::ReplayPlayer* replayer = nullptr;
    if (!replay) {
        recorder = engine.AddSystem(std::make_unique<tb::ReplayRecorder>(
            engine, tb::ReplayStart(engine, *prefs, FindAssets(options), recordSeed), options.recordFile));
        // "Watch again" plays in a game process of its own, in a window when this one has one.
        std::vector<std::string> watch = {"--assets", FindAssets(options)};
        if (options.headless) watch.push_back("--headless");
        engine.AddSystem(std::make_unique<tb::RunReplays>(engine, *recorder, options.prefsDir + "/replays",
                                                          std::move(watch)));
    }
    if (replay) {
        if (options.headless) {
            engine.screen.width = replay->screenWidth;
            engine.screen.height = replay->screenHeight;
        }
        replayer = engine.AddSystem(
            std::make_unique<tb::ReplayPlayer>(engine, std::move(*replay), tb::MenuDriver::PerformAction));
    }
    if (!options.traceStateFile.empty()) {
        engine.AddSystem(std::make_unique<tb::StateTrace>(engine, options.traceStateFile, options.traceFrom,
                                                          options.traceTo));
    }

    bool quit = false;
    tb::ScriptPlayer* player = nullptr;
    if (script) {
        tb::ScriptPlayer::Actions actions;
        actions.dump = [&engine](const std::string& file) { tb::WriteStateDump(engine, file); };
        actions.quit = [&quit] { quit = true; };
        if (tb::RenderSystem* renderer = runtime.renderer()) {
            actions.screenshot = [renderer](const std::string& file) { renderer->RequestScreenshot(file); };
        }
        player = engine.AddSystem(std::make_unique<tb::ScriptPlayer>(engine, std::move(*script), actions));
    }

    tb::Autopilot* autopilot = nullptr;
    if (options.autoplay) {
        tb::AutopilotOptions bot;
        bot.skill = options.autoplaySkill;
        bot.seed = options.seed;
        bot.runLimit = options.autoplayRuns;
        bot.online = options.autoplayOnline;
        autopilot = &tb::Autopilot::Install(engine, bot);
    }

    // On the real clock the track pools are built as fast as the frames allow; every other session
    // builds them at one piece a physics step, so that its frames are the same on any machine.
    if (!options.headless && !recorder && !replayer) tb::PoolBuilder::frameBudgetSeconds = kPoolBudgetSeconds;

    if (!engine.LoadSceneNow(options.firstScene.empty() ? kFirstScene : options.firstScene)) return 1;

    // One loop for both modes. A headless run without limits ends at the script's quit, a second
    // after its last command, or after 60 s (the autopilot's: at its run limit, else after 600 s);
    // a windowed one when the window closes.
    double limitSeconds = options.seconds.value_or(!options.headless ? 1e300
                                                   : player          ? player->endTime() + 1.0
                                                                     : 60.0);
    if (autopilot && options.headless && !options.seconds) {
        limitSeconds = options.autoplayRuns > 0 ? 1e300 : tb::kAutoplayDefaultSeconds;
    }
    if (options.frames && !options.seconds) limitSeconds = 1e300;
    if (replayer && !options.seconds) limitSeconds = 1e300;
    // Every session is recorded or replayed, so frames step exactly 1/60 s in the window too and a
    // replay plays the same frames whatever the machine's speed.
    const bool fixedFrames = recorder || replayer;
    // A watched run's replay plays the session before the run unseen, as fast as it goes.
    const int64_t unseenFrames = replayer ? replayer->replay().watchFrom : 0;
    int64_t limitFrames = options.frames.value_or(INT64_MAX);
    const auto startedAt = std::chrono::steady_clock::now();
    while (!quit && !tb::Application::quitRequested() && !runtime.closeRequested() &&
           engine.sceneFailure().empty() && !(autopilot && autopilot->finished()) &&
           !(replayer && replayer->finished()) && engine.time.frameCount < limitFrames &&
           engine.time.unscaledTime + 1e-9 < limitSeconds) {
        const bool unseen = engine.time.frameCount < unseenFrames;
        if (tb::RenderSystem* renderer = runtime.renderer(); renderer && unseenFrames > 0)
            renderer->SetDrawing(!unseen);
        const float real = unseen ? 1.0f / 60.0f : runtime.NextFrameSeconds(engine);
        // A frame's cost: its work and its swap, without the waits for its turn.
        auto since = [](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        };
        const auto frameStarted = std::chrono::steady_clock::now();
        engine.Frame(fixedFrames ? 1.0f / 60.0f : real);
        double frameSeconds = since(frameStarted);
        if (options.realtime && options.headless) {
            std::this_thread::sleep_until(startedAt +
                                          std::chrono::microseconds(engine.time.frameCount * 1'000'000 / 60));
        }
        if (!unseen) {
            const auto presentStarted = std::chrono::steady_clock::now();
            runtime.Present();
            frameSeconds += since(presentStarted);
            stats.NoteFrame(frameSeconds);
        }
        notifications->Poll();
        // Saves refused by a full disk are tried again every few seconds, not only at the next save.
        if (prefs->hasUnsaved() && engine.time.frameCount % 300 == 0) prefs->RetryUnsaved();
    }

    int status = 0;
    if (!engine.sceneFailure().empty()) {
        tb::Log::Error("trundlebolt: stopping: " + engine.sceneFailure() + " (the line above says why)");
        status = 1;
    }
    if (recorder && !options.recordFile.empty() && !tb::FinishRecording(*recorder, options.recordFile))
        status = 1;
    if (replayer && !tb::ReportReplay(*replayer, options.replayFile)) status = 3;
    if (!options.dumpStateFile.empty() && !tb::WriteStateDump(engine, options.dumpStateFile)) status = 1;
    if (!options.screenshotFile.empty() && !runtime.WriteScreenshot(options.screenshotFile)) status = 1;
    // Every value is flushed as it is saved; this only makes the end of the game certain of it.
    if (!prefs->Flush()) status = 1;
    notifications->Close();
    // A video under way is finished, so that it plays; the service goes before the renderer it reads.
    if (recording) recording->Close();
    tb::Recording::Install(nullptr);
    return status;
}
