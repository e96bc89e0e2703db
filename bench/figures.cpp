// The generated figures at work: one frame of the hero and the chaser playing their run clips,
// and a hero copied from its template (the hero page builds one thumbnail a physics step); the
// triangle counts of the figures and of the heaviest models come out as counters.
// Targets: a frame of both figures under 0.05 ms; a copy under 0.5 ms; a figure under 3000 and
// a carriage or a building under 5000 triangles.

#include <benchmark/benchmark.h>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace {

std::unique_ptr<tb::Engine> AssetEngine() {
    tb::Log::SetQuiet(true);
    auto engine = std::make_unique<tb::Engine>(TB_ASSETS_DIR);
    engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
    return engine;
}

int Triangles(const tb::GameObject& figure) {
    int n = 0;
    for (auto* r : figure.GetComponentsInChildren<tb::MeshRenderer>(true))
        n += r->mesh ? r->mesh->triangleCount() : 0;
    return n;
}

}  // namespace

static void BM_FiguresRunFrame(benchmark::State& state) {
    auto engine = AssetEngine();
    tb::GameObject* hero = engine->Instantiate(*engine->Template("hero001"));
    tb::GameObject* chaser = engine->Instantiate(*engine->Template("chaser"));
    auto* heroAnimation = hero->GetComponent<tb::Animation>();
    auto* chaserAnimation = chaser->GetComponent<tb::Animation>();
    heroAnimation->Play("hero/runNormal");
    heroAnimation->State("hero/runNormal")->speed = 1.75f;
    chaserAnimation->Play("chaser/run");
    for (auto _ : state) {
        heroAnimation->Advance(1.0f / 60);
        chaserAnimation->Advance(1.0f / 60);
    }
    state.counters["heroTriangles"] = Triangles(*hero);
    state.counters["chaserTriangles"] = Triangles(*chaser);
    for (const char* n : {"trainCarriage", "bus", "building004"}) {
        tb::MeshRef mesh = tb::MeshLibrary::Get(*engine, n);
        state.counters[std::string(n) + "Triangles"] = mesh ? mesh->triangleCount() : -1;
    }
}
BENCHMARK(BM_FiguresRunFrame);

static void BM_HeroFromTemplate(benchmark::State& state) {
    auto engine = AssetEngine();
    tb::GameObject* proto = engine->Template("hero001");
    for (auto _ : state) {
        tb::GameObject* copy = engine->Instantiate(*proto);
        engine->DestroyImmediate(copy);
    }
}
BENCHMARK(BM_HeroFromTemplate);

BENCHMARK_MAIN();
