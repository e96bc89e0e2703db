// What recording a run video costs the main thread at 480 × 800 under software GL (llvmpipe,
// offscreen): frames drawn with and without a recording under way, and the read-back and queueing
// that recording adds to each frame it keeps (`mainThreadMs`, measured inside the service), with
// the encoder writing an MP4 on its worker thread meanwhile. Target: under 2 ms a frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/OffscreenWindow.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/recording/DesktopRecordingService.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace {

// Runs the same fixed scene through one routine twice, once as a baseline and once with the
// recording service started, so that the two frame times can be compared. Each run builds a
// window, an engine, a renderer and the service, warms up, then times whole frames. The counters
// are read after the timed loop and before the service is closed.
tb::Json Scene() {
    tb::Json objects = tb::Json::array();
    objects.push_back(tb::Json::parse(R"({ "name": "MainCamera", "tag": "MainCamera", "position": [0, 6, -9],
        "rotation": [14, 0, 0], "components": [ { "type": "Camera", "farClipPlane": 220 } ] })"));
    objects.push_back(tb::Json::parse(
        R"({ "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light" } ] })"));
    for (int n = 0; n < 120; ++n) {
        // Five lanes from x = -10 to 10, with depth scattered by n * 37 % 160: box 7 stands at x =
        // 0, z = 259 % 160 = 99, turned 161 degrees. As 37 and 160 share no factor, no two of the
        // 120 boxes have the same z.
        tb::Json o = {
            {"name", "Box" + std::to_string(n)},
            {"position", {static_cast<float>((n % 5) - 2) * 5.0f, 1.0f, static_cast<float>((n * 37) % 160)}},
            {"rotation", {0, static_cast<float>(n * 23 % 360), 0}}};
        // Every fourth box is a sphere, which makes 30 spheres and 90 cubes.
        o["components"] = tb::Json::array({{{"type", "MeshRenderer"}, {"mesh", n % 4 ? "cube" : "sphere"}}});
        objects.push_back(o);
    }
    return {{"objects", objects}};
}

void RecordFrames(benchmark::State& state, bool recording) {
    auto window = tb::bench::OpenOffscreenWindow(state);
    if (!window) return;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tb-bench-videos-" + std::to_string(std::random_device{}()));
    {
        // Locals are destroyed in reverse order, so at the end of this block the service goes
        // before the renderer and engine it is attached to, and all of them before the window.
        tb::Engine engine(TB_ASSETS_DIR);
        engine.screen.width = 480;
        engine.screen.height = 800;
        window->DrawableSize(engine.screen.width, engine.screen.height);
        auto* renderer = engine.AddSystem(std::make_unique<tb::RenderSystem>(engine));
        engine.LoadSceneFromJson("Bench", Scene());
        tb::DesktopRecordingService::Options o;
        o.folder = folder.string();
        o.open = [](const std::string&) { return true; };
        tb::DesktopRecordingService service(std::move(o));
        service.Attach(engine, *renderer);
        // An empty answer counts as not ready. The baseline run skips this test, so it needs no
        // encoder.
        if (recording && !service.ready().value_or(false)) {
            state.SkipWithError("no H.264 encoder: recording is not ready on this machine");
            return;
        }
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
        if (recording) service.StartRecording();
        for (auto _ : state) {
            engine.Frame(1.0f / 60.0f);
            // Waits for the drawing to complete, so its cost falls in the frame that caused it.
            glFinish();
        }
        if (recording) {
            // Averaged over the frames read back, not the frames drawn: 0.12 s over 80 reads gives
            // 1.5 ms. With no reads it reports 0 instead of dividing by zero.
            state.counters["mainThreadMs"] =
                service.framesRead()
                    ? 1000.0 * service.readSeconds() / static_cast<double>(service.framesRead())
                    : 0;
            state.counters["framesKept"] = static_cast<double>(service.framesRead());
            state.counters["framesDropped"] = static_cast<double>(service.framesDropped());
            service.Close();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    std::error_code ec;
    // The error code overload does not throw, and a folder that was never made is no error.
    std::filesystem::remove_all(folder, ec);
    tb::Log::SetQuiet(false);
}

}  // namespace

static void BM_FrameNotRecording(benchmark::State& state) { RecordFrames(state, false); }
static void BM_FrameRecording(benchmark::State& state) { RecordFrames(state, true); }
// Wall time includes waits that the main thread's CPU time would miss.
BENCHMARK(BM_FrameNotRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
