// One drawn frame at 480 × 800 under software GL (llvmpipe, offscreen): a run-like scene of about
// 300 objects and 50,000 triangles with fog, the curved world and particles, plus a full
// interface page of panels, buttons and text lines. Target: 60 frames per second or more.
// Reports frames per second, draw calls and triangles per frame, and the median and 95th-percentile
// frame time (of the last 600 frames) in milliseconds.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>

#include "bench/OffscreenWindow.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfaceBatch.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRasterizer.h"
#include "platform/window/FrameTimes.h"
#include "platform/window/Window.h"

namespace {

tb::Json RunScene() {
    tb::Json objects = tb::Json::array();
    objects.push_back(tb::Json::parse(R"({ "name": "MainCamera", "tag": "MainCamera", "position": [0, 6, -9],
        "rotation": [14, 0, 0], "components": [ { "type": "Camera", "farClipPlane": 220 } ] })"));
    objects.push_back(tb::Json::parse(
        R"({ "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light" } ] })"));
    objects.push_back(
        tb::Json::parse(R"({ "name": "Air", "components": [ { "type": "RenderSettings", "fog": true,
        "fogStartDistance": 70, "fogEndDistance": 180, "skybox": { "shader": "sky" } } ] })"));
    objects.push_back(tb::Json::parse(
        R"({ "name": "Bend", "components": [ { "type": "CurvedWorld", "xBend": 0.6, "yBend": -1.2, "yBias": 10 } ] })"));
    struct Kind {
        const char* mesh;
        int count;
    };
    // 50 spheres (768 triangles each), 10 capsules (816), 90 cylinders (96) and 150 boxes (12).
    const Kind kinds[] = {{"sphere", 50}, {"capsule", 10}, {"cylinder", 90}, {"cube", 150}};
    int n = 0;
    for (const Kind& k : kinds) {
        for (int i = 0; i < k.count; ++i, ++n) {
            float lane = static_cast<float>((n % 5) - 2) * 5.0f;
            float z = static_cast<float>((n * 37) % 160);
            tb::Json o = {{"name", std::string(k.mesh) + std::to_string(i)},
                          {"position", {lane, 1.0f + static_cast<float>(n % 3), z}},
                          {"rotation", {0, static_cast<float>(n * 23 % 360), 0}},
                          {"scale", {1.6f, 1.6f, 1.6f}}};
            o["components"] = tb::Json::array({{{"type", "MeshRenderer"}, {"mesh", k.mesh}}});
            objects.push_back(o);
        }
    }
    for (int i = 0; i < 2; ++i) {
        objects.push_back(
            {{"name", "Sparks" + std::to_string(i)},
             {"position", {i == 0 ? -3.0f : 3.0f, 1.0f, 6.0f}},
             {"components",
              tb::Json::array({{{"type", "ParticleSystem"}, {"looping", true}, {"emissionRate", 60}}})}});
    }
    return {{"objects", objects}};
}

// A full page over the scene: a backdrop, 24 buttons with labels, a header and a few text rows.
void DrawPage(tb::InterfaceBatch& ui, const std::shared_ptr<tb::Texture>& panel) {
    tb::TextRasterizer& text = tb::TextRasterizer::Instance();
    ui.Quad(nullptr, {0, 0}, {480, 800}, {0, 0}, {1, 1}, {0, 0, 0, 0.35f});
    ui.Quad(panel.get(), {20, 80}, {460, 720}, {0, 0}, {1, 1}, {1, 1, 1, 0.9f});
    for (int i = 0; i < 24; ++i) {
        float x = 40.0f + static_cast<float>(i % 3) * 140.0f, y = 120.0f + static_cast<float>(i / 3) * 60.0f;
        ui.Quad(panel.get(), {x, y}, {x + 120, y + 48}, {0, 0}, {1, 1}, {0.3f, 0.7f, 0.3f, 1});
        const tb::RasterText& label = text.Render("", 18, "ITEM " + std::to_string(i + 1));
        ui.Quad(label.texture.get(), {x + 10, y + 12},
                {x + 10 + static_cast<float>(label.width), y + 12 + static_cast<float>(label.height)}, {0, 0},
                {1, 1}, {1, 1, 1, 1});
    }
    const char* rows[] = {"SHOP", "Collect letters", "العربية", "日本語", "Tiếng Việt", "Русский"};
    for (int i = 0; i < 6; ++i) {
        const tb::RasterText& r = text.Render("", 26, rows[i]);
        float y = 760.0f - static_cast<float>(i) * 34.0f;
        ui.Quad(r.texture.get(), {30, y - static_cast<float>(r.height)},
                {30 + static_cast<float>(r.width), y}, {0, 0}, {1, 1}, {1, 0.9f, 0.2f, 1});
    }
}

}  // namespace

static void BM_RenderFrame(benchmark::State& state) {
    auto window = tb::bench::OpenOffscreenWindow(state);
    if (!window) return;
    {
        tb::Engine engine(TB_ASSETS_DIR);
        window->DrawableSize(engine.screen.width, engine.screen.height);
        auto* renderer = engine.AddSystem(std::make_unique<tb::RenderSystem>(engine));
        auto panel = std::make_shared<tb::Texture>(8, 8);
        panel->SetPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 230));
        renderer->AddOverlay([&panel](tb::InterfaceBatch& ui) { DrawPage(ui, panel); });
        engine.LoadSceneFromJson("Bench", RunScene());
        // Eight shared materials, as scene data names them from assets/materials.
        const char* colours[] = {"#e85d4a", "#f2c14e", "#4aa3df", "#6cc551",
                                 "#9b6fd6", "#f08a24", "#3ac1b0", "#d8d8d8"};
        std::vector<tb::MaterialRef> palette;
        for (const char* c : colours) palette.push_back(tb::Material::FromJson({{"color", c}}, c, "bench"));
        int n = 0;
        for (auto* r : engine.FindObjectsOfType<tb::MeshRenderer>())
            r->material = palette[static_cast<size_t>(n++) % palette.size()];
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);  // particles fill in, caches warm
        glFinish();  // so the first measured frame does not wait for those still queued in the driver
        tb::FrameTimes times;
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            engine.Frame(1.0f / 60.0f);
            glFinish();
            times.Note(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
        const tb::RenderStats& s = renderer->stats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["visible"] = s.visibleRenderers;
        state.counters["medianMs"] = times.Median() * 1000.0;
        state.counters["p95Ms"] = times.P95() * 1000.0;
    }
    tb::Log::SetQuiet(false);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
