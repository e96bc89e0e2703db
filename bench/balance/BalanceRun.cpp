#include "bench/balance/BalanceRun.h"

#include <filesystem>
#include <random>

#include "autoplay/HeadlessGame.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb::balance {
namespace {

bool Running(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

bool Flying() {
    return Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect ||
           Modules::useJumper || Modules::useRocket || Modules::useCable;
}

}  // namespace

std::vector<RunFigures> PlaySeed(const PlayRequest& request, std::string& error) {
    std::random_device device;
    const auto prefs = std::filesystem::temp_directory_path() / ("tb-balance-" + std::to_string(device()));
    std::filesystem::create_directories(prefs);
    std::vector<RunFigures> runs;
    {
        // The track's generator takes the seed too, as `--autoplay --seed` does: without it every
        // seed ran the same track, and the full-skill bot, which draws nothing, the same runs.
        Random::Seed(request.seed);
        AutopilotOptions bot;
        bot.seed = request.seed;
        bot.skill = request.skill;
        HeadlessGame game(TB_ASSETS_DIR, TB_GENERATED_ASSETS_DIR, prefs.string(), bot);
        if (!game.ReachGameScene()) {
            error = "the game scene did not load";
            std::filesystem::remove_all(prefs);
            return runs;
        }
        const RunSummary& summary = game.bot().summary();
        Engine& engine = game.engine();
        int measuring = -1;  // index of the run being measured
        RunFigures now;
        float lastSpeed = Modules::speedGame;
        // Unbounded otherwise: a bot that never reaches its runs stops after this much game time.
        const double processLimit = request.runLimitSeconds * (request.runs + 1) + 600;
        double elapsed = 0;
        while (summary.runsPlayed() < request.runs && elapsed < processLimit) {
            game.Frames(1);
            elapsed += HeadlessGame::kFrame;
            const auto& current = summary.current();
            if (current && current->index != measuring) {
                measuring = current->index;
                now = RunFigures{};
            }
            if (!current) {
                if (measuring >= 0 && !summary.finished().empty()) {
                    const RunRecord& done = summary.finished().back();
                    if (done.index == measuring) {
                        now.score = done.score;
                        now.coins = done.coins;
                        now.crashes = done.crashes;
                        if (done.index > 0) runs.push_back(now);
                    }
                }
                measuring = -1;
                continue;
            }
            if (!Running(Modules::statusGame) || engine.time.timeScale <= 0) continue;
            const double before = now.playSeconds;
            now.playSeconds += HeadlessGame::kFrame;
            if (Flying()) now.flyingSeconds += HeadlessGame::kFrame;
            // The bonus road stops the track and gives back more than it took; the ramp is read on
            // the ordinary track.
            if (Modules::statusGame == StatusGame::play) lastSpeed = Modules::speedGame;
            if (static_cast<int>(now.playSeconds) > static_cast<int>(before) || before == 0)
                now.speedBySecond.push_back(lastSpeed);
            if (now.playSeconds >= request.runLimitSeconds) {
                now.cut = true;
                now.score = Modules::scorePlayer;
                now.coins = Modules::coinPlayer;
                now.crashes = current->crashes;
                if (current->index > 0) runs.push_back(now);
                break;
            }
        }
    }
    std::filesystem::remove_all(prefs);
    return runs;
}

Json ToJson(const RunFigures& run) {
    return Json{{"play", run.playSeconds},
                {"flying", run.flyingSeconds},
                {"score", run.score},
                {"coins", run.coins},
                {"cut", run.cut},
                {"crashes", run.crashes},
                {"speed", run.speedBySecond}};
}

RunFigures RunFromJson(const Json& j) {
    RunFigures r;
    r.playSeconds = j.value("play", 0.0);
    r.flyingSeconds = j.value("flying", 0.0);
    r.score = j.value("score", 0.0);
    r.coins = j.value("coins", 0);
    r.cut = j.value("cut", false);
    r.crashes = j.value("crashes", std::vector<std::string>{});
    r.speedBySecond = j.value("speed", std::vector<float>{});
    return r;
}

}  // namespace tb::balance
