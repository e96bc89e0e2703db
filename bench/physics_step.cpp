// One physics step of a run-like world: 400 box colliders on 20 kinematic chunks that the track
// moves every step, and one dynamic body riding them. The same world is also stepped by plain
// Bullet calls, built from the same Bullet objects the layer makes (kinematic collision objects
// for the chunks' boxes, a rigid body for the dynamic one), and moved the same way.
//
// Two pairs, each on one broadphase for both sides, so that the ratio shows what the layer costs:
//   BM_PhysicsStep/class   the layer as the game runs it, and plain Bullet on the layer's class
//                          broadphase (the boxes one class that pairs only with the body's).
//   BM_PhysicsStep/stock   both on Bullet's own tree broadphase.
// Reported: the median step of each side and their ratio. Target: the layer costs at most 1.5
// times plain Bullet on the same broadphase.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ClassBroadphase.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kChunks = 20;
constexpr int kLanes = 4;
constexpr int kRows = 5;  // kLanes × kRows boxes per chunk
// Chunk centres lie 10 apart, so 20 chunks form a belt 200 long. The five rows of a chunk span
// -4.95 to 4.95, which leaves the same 0.1 gap across a chunk border as between two rows.
constexpr float kChunkLength = 10;
constexpr float kSpeed = 10;  // towards -z
constexpr float kStep = 0.02f;
constexpr float kBoxWidth = 2.4f, kBoxHeight = 1, kBoxDepth = 1.9f;

// Lanes 0 to 3 give x = -3.75, -1.25, 1.25 and 3.75; boxes 2.4 wide stay 0.1 apart.
float LaneX(int lane) { return (static_cast<float>(lane) - 1.5f) * 2.5f; }
float RowZ(int row) { return (static_cast<float>(row) - 2.0f) * 2.0f; }
float ChunkZ(int chunk) { return static_cast<float>(chunk) * kChunkLength - 50; }
// The track recycles a chunk that has passed to the far end.
float Advance(float z) {
    // A step moves a chunk 10 × 0.02 = 0.2. From -59.9 it reaches -60.1 and wraps to 139.9: adding
    // the whole belt length keeps the chunks evenly spaced.
    z -= kSpeed * kStep;
    return z < -60 ? z + kChunks * kChunkLength : z;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 3000 samples give index 1500.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

class LayerWorld {
public:
    explicit LayerWorld(bool stock) : engine_(TB_ASSETS_DIR) {
        tb::PhysicsSettings settings = tb::PhysicsSettings::Load(engine_.FindAsset("physics.json"));
        settings.stockBroadphase = stock;
        world_ = engine_.AddSystem(std::make_unique<tb::PhysicsWorld>(engine_, settings));
        for (int c = 0; c < kChunks; ++c) {
            tb::GameObject* chunk = engine_.CreateObject("Chunk" + std::to_string(c));
            chunk->transform().SetPosition({0, 0, ChunkZ(c)});
            chunk->AddComponent<tb::Rigidbody>()->SetKinematic(true);
            for (int lane = 0; lane < kLanes; ++lane) {
                for (int row = 0; row < kRows; ++row) {
                    tb::GameObject* box = engine_.CreateObject("Box", chunk);
                    box->transform().SetLocalPosition({LaneX(lane), 0, RowZ(row)});
                    box->AddComponent<tb::BoxCollider>()->size = {kBoxWidth, kBoxHeight, kBoxDepth};
                }
            }
            chunks_.push_back(chunk);
        }
        tb::GameObject* hero = engine_.CreateObject("Hero");
        hero->transform().SetPosition({LaneX(1), 1.0f, 0});
        hero->AddComponent<tb::Rigidbody>()->SetFreezeRotation(true);
        hero->AddComponent<tb::BoxCollider>();
    }
    void MoveChunks() {
        for (tb::GameObject* chunk : chunks_) {
            tb::Vec3 p = chunk->transform().localPosition();
            chunk->transform().SetLocalPosition({p.x, p.y, Advance(p.z)});
        }
    }
    // Out of line, so that a profile of the bench shows each side's step on its own.
    [[gnu::noinline]] void Step() { world_->FixedStep(kStep); }
    int colliders() const { return world_->colliderCount(); }

private:
    // world_ and chunks_ are plain pointers obtained from engine_ and are usable only while it
    // lives.
    tb::Engine engine_;
    tb::PhysicsWorld* world_;
    std::vector<tb::GameObject*> chunks_;
};

class PlainWorld {
public:
    explicit PlainWorld(bool stock)
        : dispatcher_(&configuration_),
          broadphase_(MakeBroadphase(stock)),
          world_(&dispatcher_, broadphase_.get(), &solver_, &configuration_),
          boxShape_(btVector3(kBoxWidth, kBoxHeight, kBoxDepth) * 0.5f),
          heroShape_(btVector3(0.5f, 0.5f, 0.5f)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (int c = 0; c < kChunks; ++c) {
            chunkZ_.push_back(ChunkZ(c));
            for (int lane = 0; lane < kLanes; ++lane) {
                for (int row = 0; row < kRows; ++row) {
                    auto o = std::make_unique<btCollisionObject>();
                    o->setCollisionShape(&boxShape_);
                    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                    o->setActivationState(DISABLE_DEACTIVATION);
                    offsets_.emplace_back(LaneX(lane), 0, RowZ(row));
                    o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                     offsets_.back() + btVector3(0, 0, chunkZ_.back())));
                    world_.addCollisionObject(o.get());
                    boxes_.push_back(std::move(o));
                }
            }
        }
        btVector3 inertia;
        heroShape_.calculateLocalInertia(1, inertia);
        hero_ = std::make_unique<btRigidBody>(1, nullptr, &heroShape_, inertia);
        hero_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(LaneX(1), 1.0f, 0)));
        hero_->setAngularFactor(0);
        world_.addRigidBody(hero_.get());
    }
    ~PlainWorld() {
        world_.removeRigidBody(hero_.get());
        for (auto& b : boxes_) world_.removeCollisionObject(b.get());
    }
    void MoveChunks() {
        for (float& z : chunkZ_) z = Advance(z);
    }
    [[gnu::noinline]] void Step() {
        const size_t perChunk = kLanes * kRows;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            btTransform& t = boxes_[i]->getWorldTransform();
            t.setOrigin(offsets_[i] + btVector3(0, 0, chunkZ_[i / perChunk]));
        }
        world_.stepSimulation(kStep, 0);
    }

private:
    // The class broadphase as the layer sets it up for this world: the boxes, static to each
    // other, in one class; the body, which pairs with anything, in the other.
    static std::unique_ptr<btBroadphaseInterface> MakeBroadphase(bool stock) {
        if (stock) return std::make_unique<btDbvtBroadphase>();
        return std::make_unique<tb::ClassBroadphase>(
            [](const btCollisionObject& o) {
                return tb::ClassBroadphase::Kind{o.getInternalType() == btCollisionObject::CO_RIGID_BODY ? 0
                                                                                                         : 1};
            },
            [](int a, int b) { return a == 0 || b == 0; });
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape boxShape_, heroShape_;
    std::vector<std::unique_ptr<btCollisionObject>> boxes_;
    std::vector<btVector3> offsets_;
    std::vector<float> chunkZ_;
    std::unique_ptr<btRigidBody> hero_;
};

template <class Fn>
double TimeMicroseconds(Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

static void BM_PhysicsStep(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    const bool stock = state.range(0) != 0;
    state.SetLabel(stock ? "stock broadphase" : "class broadphase");
    LayerWorld layer(stock);
    PlainWorld plain(stock);
    for (int i = 0; i < 100; ++i) {  // settle the body on the chunks
        layer.MoveChunks();
        layer.Step();
        plain.MoveChunks();
        plain.Step();
    }
    std::vector<double> layerTimes, plainTimes;
    for (auto _ : state) {
        layer.MoveChunks();
        layerTimes.push_back(TimeMicroseconds([&] { layer.Step(); }));
        plain.MoveChunks();
        plainTimes.push_back(TimeMicroseconds([&] { plain.Step(); }));
    }
    double layerMedian = Median(layerTimes), plainMedian = Median(plainTimes);
    state.counters["colliders"] = layer.colliders();
    state.counters["layer_median_us"] = layerMedian;
    state.counters["bullet_median_us"] = plainMedian;
    state.counters["ratio"] = plainMedian > 0 ? layerMedian / plainMedian : 0;
}
BENCHMARK(BM_PhysicsStep)->ArgName("stock")->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
