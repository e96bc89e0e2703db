// What the online race's live view costs a frame: the whole game at its run, drawn offscreen at
// 480 x 800 (software GL), racing through the room service's double. Frames alternate in blocks of
// a second between capturing (the render camera draws the run into the 60 x 80 target ten times a
// second, the picture is read back, JPEG-encoded and put into the stream) and not capturing; the
// difference of their mean frame times is the capture's cost. Target: under 1 ms a frame.
// Reports captureMs (that difference in wall time), captureCpuMs (the same in the process's CPU
// time, every thread counted, steadier on a busy machine), frameMs (a frame without capture) and
// the frames sent a second.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <chrono>
#include <filesystem>

#include "bench/BotGame.h"
#include "bench/OffscreenWindow.h"
#include "online/NetworkMagnager.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/InterfaceRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/rooms/ManualRoomService.h"
#include "platform/window/Window.h"
#include "state/Modules.h"

namespace {

// CPU time of the whole process (every thread: the software rasteriser's too), which a busy
// machine does not inflate as it does the wall clock.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The race as the handshake leaves it: this player the master (actor 1), the opponent actor 2.
tb::SendViewEnemyNew* StartRace(tb::ManualRoomService& rooms, tb::HeadlessGame& game) {
    tb::NetworkMagnager* manager = tb::NetworkMagnager::Current();
    if (!manager) return nullptr;
    game.Frames(30);  // the menu is up (before the bot would tap to play alone)
    rooms.FireConnected();
    rooms.FireJoined("Bench", 2, 1, 1, {1, 2});
    manager->StartGame();
    rooms.FireObjectCreated(2001, 2, "PreSyncClient");
    rooms.FireCall(2, tb::NetworkMagnager::kChannel, "SendSyncClient");
    rooms.FireCall(1, tb::NetworkMagnager::kChannel, "SendStartGame");
    game.Frames(240);  // into the run, caches warm
    return manager->syncWrite ? manager->syncWrite->GetComponent<tb::SendViewEnemyNew>() : nullptr;
}

}  // namespace

static void BM_LiveViewCapture(benchmark::State& state) {
    auto window = tb::bench::OpenOffscreenWindow(state);
    if (!window) return;
    auto owned = std::make_unique<tb::ManualRoomService>();
    tb::ManualRoomService& rooms = *owned;
    tb::RoomService::Install(std::move(owned));
    const std::string prefs = tb::bench::FreshFolder("tb-bench-live-");
    {
        tb::AutopilotOptions bot;
        bot.skill = 1.0f;
        bot.seed = 3;
        auto game = tb::bench::GameAtItsScene(state, prefs, bot);
        if (game) {
            tb::Engine& engine = game->engine();
            window->DrawableSize(engine.screen.width, engine.screen.height);
            auto* renderer = engine.AddSystem(std::make_unique<tb::RenderSystem>(engine));
            tb::InterfaceRenderer::Install(engine, *renderer);
            tb::SendViewEnemyNew* writer = StartRace(rooms, *game);
            if (!writer || !tb::Modules::startViewOnline) {
                state.SkipWithError("the race did not start");
            } else {
                using Clock = std::chrono::steady_clock;
                double with = 0, without = 0, cpuWith = 0, cpuWithout = 0;
                int64_t framesWith = 0, framesWithout = 0, frame = 0;
                const int sentBefore = writer->framesSent();
                for (auto _ : state) {
                    const bool capture = (frame++ / 60) % 2 == 0;
                    writer->maxPing = capture ? 500 : -1;  // a ping never under -1: no capture
                    const auto start = Clock::now();
                    const double cpuStart = ProcessCpuMs();
                    engine.Frame(tb::HeadlessGame::kFrame);
                    glFinish();
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    (capture ? with : without) += ms;
                    (capture ? cpuWith : cpuWithout) += ProcessCpuMs() - cpuStart;
                    ++(capture ? framesWith : framesWithout);
                }
                if (framesWith > 0 && framesWithout > 0) {
                    const double meanWith = with / static_cast<double>(framesWith);
                    const double meanWithout = without / static_cast<double>(framesWithout);
                    state.counters["captureMs"] = meanWith - meanWithout;
                    state.counters["captureCpuMs"] = (cpuWith / static_cast<double>(framesWith)) -
                                                     (cpuWithout / static_cast<double>(framesWithout));
                    state.counters["frameMs"] = meanWithout;
                    state.counters["sentPerSecond"] = static_cast<double>(writer->framesSent() - sentBefore) /
                                                      (static_cast<double>(framesWith) / 60.0);
                }
            }
        }
    }
    tb::RoomService::Install(nullptr);
    std::filesystem::remove_all(prefs);
    tb::Log::SetQuiet(false);
}
BENCHMARK(BM_LiveViewCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3600);

BENCHMARK_MAIN();
