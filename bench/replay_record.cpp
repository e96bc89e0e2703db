// What recording a replay costs: the autopilot playing a fresh store for five minutes of game time,
// headless in this process, with the replay recorder on the input layer, as --record runs it.
//   BM_ReplayRecording: the recorder's share of a 1/60 s frame (recorderPercentOfFrame: the
//   checkpoint taken and the file written once every 60 frames, measured on the state and the
//   recording at the end of the session, and the events kept, spread over the frames). Target: under 1 %.
//   Also the file the session makes (fileBytes; target: under 100 KB), its events and checkpoints.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "autoplay/HeadlessGame.h"
#include "bench/BotGame.h"
#include "platform/automation/ReplayRecorder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

constexpr double kRunSeconds = 300;

void BM_ReplayRecording(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string prefs = tb::bench::FreshFolder("tb-replay-");
        tb::AutopilotOptions bot;
        bot.seed = 1;
        auto game = tb::bench::GameAtItsScene(state, prefs, bot);
        if (!game) return;
        tb::Engine& engine = game->engine();
        auto* recorder = engine.AddSystem(
            std::make_unique<tb::ReplayRecorder>(engine, tb::Replay{}, prefs + "/run.replay"));
        state.ResumeTiming();

        const int frames = static_cast<int>(kRunSeconds / tb::HeadlessGame::kFrame + 0.5);
        game->Frames(frames);

        state.PauseTiming();
        const tb::Replay& replay = recorder->Finish();
        state.counters["fileBytes"] = static_cast<double>(tb::EncodeReplay(replay).size());
        state.counters["events"] = static_cast<double>(replay.events.size());
        state.counters["checkpoints"] = static_cast<double>(replay.checkpoints.size());

        // A checkpoint and the file written after it, as every 60th frame of the session.
        constexpr int kSamples = 300;
        std::string error;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSamples; ++i) {
            benchmark::DoNotOptimize(tb::TakeCheckpoint(engine));
            tb::WriteReplayFile(replay, prefs + "/sample.replay", error);
        }
        const double checkpoint =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kSamples;
        // The events of the session kept again, for their share of the frames.
        tb::ReplayRecorder again(engine, tb::Replay{});
        t0 = std::chrono::steady_clock::now();
        for (const tb::ReplayEvent& e : replay.events) {
            if (e.kind == tb::ReplayEvent::Kind::touch) again.OnTouch(e.finger, e.phase, e.position);
            if (e.kind == tb::ReplayEvent::Kind::key) again.OnKey(e.key, e.down);
            if (e.kind == tb::ReplayEvent::Kind::click) again.OnClick(e.name);
        }
        const double events = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double perFrame =
            checkpoint / static_cast<double>(tb::kReplayCheckpointFrames) + events / frames;
        state.counters["checkpointAndWriteMicroseconds"] = checkpoint * 1e6;
        state.counters["recorderPercentOfFrame"] = 100.0 * perFrame / tb::HeadlessGame::kFrame;
        game.reset();
        std::filesystem::remove_all(prefs);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplayRecording)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
