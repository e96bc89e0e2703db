/*
 * Plays one seeded bot in a headless game and turns what the game shows after each frame into
 * figures per run. PlaySeed advances frame by frame, reads the bot's summary and the global
 * Modules state, and fills one RunFigures that it stores when the run ends or is cut. The helpers
 * above it classify the current frame or find the chunk under the hero at a crash. The run with
 * index 0 is played but left out of the results. ToJson and RunFromJson carry the figures through
 * text, so their keys must stay matched.
 */
#include "bench/balance/BalanceRun.h"

#include <filesystem>
#include <random>

#include "autoplay/HeadlessGame.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "run/HeroController.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace tb::balance {
namespace {

// A frame in another state adds nothing to a run's seconds, though it still uses up the process
// limit in PlaySeed.
bool Running(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect;
}

// Asked only for frames that Running() let through, so flying time stays a part of play time. The
// three ride flags count whatever the status is.
bool Flying() {
    return Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect ||
           Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// Reads the hero's position at the moment of the call, so it has to run on the frame the crash
// shows up. Without a hero or a track the place keeps only its kind and time, and with no chunk
// under the hero the code stays empty.
CrashPlace PlaceOf(const Engine& engine, const std::string& kind, double at) {
    CrashPlace place;
    place.kind = kind;
    place.at = at;
    const HeroController* hero = engine.FindObjectOfType<HeroController>();
    const TerrainController* track = engine.FindObjectOfType<TerrainController>();
    if (!hero || !track) return place;
    const Vec3 p = hero->transform().position();
    place.x = p.x;
    for (const Handle<GameObject>& h : track->listShowTerrain) {
        const GameObject* chunk = h.Get();
        const TerrainInformation* info = chunk ? chunk->GetComponent<TerrainInformation>() : nullptr;
        if (!info) continue;
        // The chunk's position is taken as its middle: at z 100 with length 60 it covers 70 to
        // 130, so a hero at z 85 is 15 into it.
        const float nearEnd = chunk->transform().position().z - info->lengthTerrain * 0.5f;
        // Both ends count as inside, so a hero exactly on a seam belongs to the chunk that comes
        // first in the list.
        if (p.z >= nearEnd && p.z <= nearEnd + info->lengthTerrain) {
            place.chunk = info->codeTerrain;
            place.intoChunk = p.z - nearEnd;
            break;
        }
    }
    return place;
}

}  // namespace

SeedResult PlaySeed(const PlayRequest& request, std::string& error) {
    std::random_device device;
    // The random number keeps the stores of processes running at the same time apart, and a new
    // folder means the bot starts without saved progress.
    const auto prefs = std::filesystem::temp_directory_path() / ("tb-balance-" + std::to_string(device()));
    std::filesystem::create_directories(prefs);
    SeedResult result;
    std::vector<RunFigures>& runs = result.runs;
    {
        // The track's generator takes the seed too, as `--autoplay --seed` does: without it every
        // seed ran the same track, and the full-skill bot, which draws nothing, the same runs.
        Random::Seed(request.seed);
        AutopilotOptions bot;
        bot.seed = request.seed;
        bot.skill = request.skill;
        HeadlessGame game(TB_ASSETS_DIR, TB_GENERATED_ASSETS_DIR, prefs.string(), bot);
        if (!game.ReachGameScene()) {
            // The only place that sets the error; the caller tells failure from success by whether
            // the text is empty.
            error = "the game scene did not load";
            std::filesystem::remove_all(prefs);
            return result;
        }
        // A reference, not a copy: the loop below sees each frame's changes through it.
        const RunSummary& summary = game.bot().summary();
        Engine& engine = game.engine();
        int measuring = -1;  // index of the run being measured
        RunFigures now;
        float lastSpeed = Modules::speedGame;
        // Unbounded otherwise: a bot that never reaches its runs stops after this much game time.
        const double processLimit = request.runLimitSeconds * (request.runs + 1) + 600;
        // Game time of all frames, menus and pauses included, unlike playSeconds. With a run limit
        // of 1800 s and 3 runs the loop gives up at 1800 * 4 + 600 = 7800 s.
        double elapsed = 0;
        // How many crashes of the measured run already have a place; it goes back to 0 with each
        // new run.
        size_t crashesSeen = 0;
        int cutRun = -1;
        while (summary.runsPlayed() < request.runs && elapsed < processLimit) {
            game.Frames(1);
            elapsed += HeadlessGame::kFrame;
            const auto& current = summary.current();
            if (current && current->index != measuring) {
                measuring = current->index;
                now = RunFigures{};
                crashesSeen = 0;
            }
            if (current && current->crashes.size() > crashesSeen) {
                for (size_t i = crashesSeen; i < current->crashes.size(); ++i)
                    now.places.push_back(PlaceOf(engine, current->crashes[i], now.playSeconds));
                crashesSeen = current->crashes.size();
            }
            // No run is under way: either the measured one has just ended or the bot is between
            // runs. Resetting measuring below keeps the same finished run from being stored again
            // on the next frame.
            if (!current) {
                if (measuring >= 0 && !summary.finished().empty()) {
                    const RunRecord& done = summary.finished().back();
                    if (done.index == measuring) {
                        now.score = done.score;
                        now.coins = done.coins;
                        now.crashes = done.crashes;
                        // A crash first seen in the finished record has no place yet; adding it
                        // here keeps places in step with crashes.
                        for (size_t i = crashesSeen; i < done.crashes.size(); ++i)
                            now.places.push_back(PlaceOf(engine, done.crashes[i], now.playSeconds));
                        if (done.index > 0) runs.push_back(now);
                    }
                }
                measuring = -1;
                continue;
            }
            // Time stands still for the figures while the game is paused or outside play.
            if (!Running(Modules::statusGame) || engine.time.timeScale <= 0) continue;
            const double before = now.playSeconds;
            now.playSeconds += HeadlessGame::kFrame;
            if (Flying()) now.flyingSeconds += HeadlessGame::kFrame;
            // The bonus road stops the track and gives back more than it took; the ramp is read on
            // the ordinary track.
            if (Modules::statusGame == StatusGame::play) lastSpeed = Modules::speedGame;
            // Adds an entry on the first counted frame and then whenever a whole second is passed,
            // so the index is the second: going from 1.99 to 2.01 adds entry 2.
            if (static_cast<int>(now.playSeconds) > static_cast<int>(before) || before == 0)
                now.speedBySecond.push_back(lastSpeed);
            // A run cut here has no finished record, so its score and coins come from the live
            // game state instead.
            if (now.playSeconds >= request.runLimitSeconds) {
                now.cut = true;
                now.score = Modules::scorePlayer;
                now.coins = Modules::coinPlayer;
                now.crashes = current->crashes;
                if (current->index > 0) runs.push_back(now);
                cutRun = current->index;
                break;
            }
        }
        const int measured = static_cast<int>(runs.size());
        const int asked = request.runs - 1;
        // The order matters: a cut tutorial run explains everything missing, then a cut later run,
        // then the process limit. A cut in the last run asked for leaves nothing missing, so it
        // gives no reason.
        if (cutRun == 0) {
            result.tutorialCut = 1;
            result.shortBecause = "the tutorial run was still going at the limit, so no later run was played";
        } else if (cutRun > 0 && measured < asked) {
            result.shortBecause =
                "run " + std::to_string(cutRun) + " was cut at the limit, so the later runs were not played";
        } else if (measured < asked && elapsed >= processLimit) {
            result.shortBecause = "the process's limit of " + std::to_string(static_cast<int>(processLimit)) +
                                  " s of game time came after " + std::to_string(summary.runsPlayed()) +
                                  " runs (the tutorial run included)";
        } else if (measured < asked) {
            result.shortBecause = "the bot stopped after " + std::to_string(summary.runsPlayed()) +
                                  " runs (the tutorial run included)";
        }
    }
    // The block above has closed, so the game is destroyed before its store is deleted.
    std::filesystem::remove_all(prefs);
    return result;
}

Json ToJson(const RunFigures& run) {
    Json places = Json::array();
    for (const CrashPlace& p : run.places)
        places.push_back(
            Json{{"at", p.at}, {"kind", p.kind}, {"chunk", p.chunk}, {"into", p.intoChunk}, {"x", p.x}});
    return Json{{"play", run.playSeconds}, {"flying", run.flyingSeconds},
                {"score", run.score},      {"coins", run.coins},
                {"cut", run.cut},          {"crashes", run.crashes},
                {"places", places},        {"speed", run.speedBySecond}};
}

// Missing keys fall back to the defaults of an empty run, so older or partial objects still load.
RunFigures RunFromJson(const Json& j) {
    RunFigures r;
    r.playSeconds = j.value("play", 0.0);
    r.flyingSeconds = j.value("flying", 0.0);
    r.score = j.value("score", 0.0);
    r.coins = j.value("coins", 0);
    r.cut = j.value("cut", false);
    r.crashes = j.value("crashes", std::vector<std::string>{});
    r.speedBySecond = j.value("speed", std::vector<float>{});
    // Indexing a const Json with an absent key is undefined, so the key is checked before it is
    // read.
    if (j.contains("places") && j["places"].is_array()) {
        for (const Json& p : j["places"]) {
            CrashPlace place;
            place.at = p.value("at", 0.0);
            place.kind = p.value("kind", std::string());
            place.chunk = p.value("chunk", std::string());
            place.intoChunk = p.value("into", 0.0f);
            place.x = p.value("x", 0.0f);
            r.places.push_back(place);
        }
    }
    return r;
}

}  // namespace tb::balance
