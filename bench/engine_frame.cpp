// One frame of the engine loop over 10,000 objects with one updating component each.
// Target: under 1 ms a frame.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace {

class Mover : public tb::Component {
public:
    float speed = 1;
    void Update() override {
        tb::Vec3 p = transform().localPosition();
        p.z -= speed * tb::Time::deltaTime();
        transform().SetLocalPosition(p);
    }
    void FixedUpdate() override { steps += 1; }
    int steps = 0;
    static void Describe(tb::TypeDescriber<Mover>& d) { d.Field("speed", &Mover::speed); }
};

}  // namespace

TB_COMPONENT(Mover)

static void BM_EngineFrame(benchmark::State& state) {
    tb::Engine engine(TB_ASSETS_DIR);
    const int count = static_cast<int>(state.range(0));
    // Objects in a shallow tree, as a track's chunks hold their pieces.
    tb::GameObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) parent = engine.CreateObject("Chunk" + std::to_string(i / 100));
        tb::GameObject* o = engine.CreateObject("Piece" + std::to_string(i), parent);
        o->AddComponent<Mover>();
    }
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
