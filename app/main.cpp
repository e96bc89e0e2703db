// The game executable: the desktop game, or with --headless the same loop without a window.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/automation/StateDump.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace {

std::string FindAssets(const tb::Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("TRUNDLEBOLT_ASSETS"); env && *env) return env;
    return TB_ASSETS_DIR;
}

constexpr const char* kFirstScene = "Splash";
constexpr float kHeadlessFrame = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = tb::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
        return 2;
    }
    const tb::Options& options = *parsed;
    if (options.help) {
        std::fputs(tb::UsageText(), stdout);
        return 0;
    }
    if (!options.headless) {
        std::fputs("trundlebolt: this build has no desktop window yet; run with --headless (see --help)\n", stderr);
        return 2;
    }

    std::error_code ec;
    std::filesystem::create_directories(options.prefsDir, ec);
    if (ec) {
        std::fprintf(stderr, "trundlebolt: cannot create the data folder %s: %s\n", options.prefsDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    tb::Log::OpenFile(options.logFile.empty() ? options.prefsDir + "/trundlebolt.log" : options.logFile);
    if (options.seedGiven) tb::Random::Seed(options.seed);

    std::optional<tb::Script> script;
    if (!options.scriptFile.empty()) {
        script = tb::ReadScriptFile(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
            return 2;
        }
    }

    tb::Engine engine(FindAssets(options));
    engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
    bool quit = false;
    tb::ScriptPlayer* player = nullptr;
    if (script) {
        tb::ScriptPlayer::Actions actions;
        actions.dump = [&engine](const std::string& file) { tb::WriteStateDump(engine, file); };
        actions.quit = [&quit] { quit = true; };
        player = engine.AddSystem(std::make_unique<tb::ScriptPlayer>(engine, std::move(*script), actions));
    }

    if (!engine.LoadSceneNow(kFirstScene)) return 1;

    // The end of a run without limits: the script's quit, a second after its last command, or 60 s.
    double limitSeconds = options.seconds.value_or(player ? player->endTime() + 1.0 : 60.0);
    if (options.frames && !options.seconds) limitSeconds = 1e300;
    int64_t limitFrames = options.frames.value_or(INT64_MAX);
    while (!quit && engine.time.frameCount < limitFrames && engine.time.unscaledTime + 1e-9 < limitSeconds) {
        engine.Frame(kHeadlessFrame);
    }

    int status = 0;
    if (!options.dumpStateFile.empty() && !tb::WriteStateDump(engine, options.dumpStateFile)) status = 1;
    return status;
}
