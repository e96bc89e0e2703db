// A ray cast or overlap test brings the world up to date in the middle of a frame; what the next
// step computes must not depend on whether one was made. A replay makes none of the autopilot's
// ray casts, so any difference here shows up as a replay that drifts from its recording.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tb::testing {
namespace {

constexpr int kChunks = 6;
constexpr int kBoxes = 8;  // per chunk
constexpr float kStep = 1.0f / 60;

// A small run: chunks of boxes scrolling under a dynamic hero that rests and slides on them,
// boxes coming and going every step, and the hero's own collider changing size now and then.
class MiniRun {
public:
    explicit MiniRun(bool queries) : engine_(TB_ASSETS_DIR), queries_(queries) {
        world_ = &PhysicsWorld::Of(engine_);
        for (int c = 0; c < kChunks; ++c) {
            GameObject* chunk = engine_.CreateObject("Chunk" + std::to_string(c));
            chunk->transform().SetPosition({0, 0, static_cast<float>(c) * 8 - 16});
            chunk->AddComponent<Rigidbody>()->SetKinematic(true);
            for (int b = 0; b < kBoxes; ++b) {
                GameObject* box = engine_.CreateObject("Box", chunk);
                box->transform().SetLocalPosition(
                    {static_cast<float>(b % 4) * 1.2f - 1.8f, static_cast<float>(b / 4) * 0.05f, 0});
                box->AddComponent<BoxCollider>()->size = {1.3f, 1, 7.9f};
                boxes_.push_back(box);
            }
            chunks_.push_back(chunk);
        }
        hero_ = engine_.CreateObject("Hero");
        hero_->transform().SetPosition({-0.3f, 1.2f, 0});
        auto* body = hero_->AddComponent<Rigidbody>();
        body->SetFreezeRotation(true);
        GameObject* shape = engine_.CreateObject("HeroBox", hero_);
        heroBox_ = shape->AddComponent<BoxCollider>();
    }

    void Frame(int n) {
        for (GameObject* chunk : chunks_) {
            Vec3 p = chunk->transform().position();
            p.z -= 6 * kStep;
            if (p.z < -24) p.z += kChunks * 8;
            chunk->transform().SetPosition(p);
        }
        // One box comes back, a query may look, another box leaves: the order a frame of the
        // game makes them in when the autopilot looks at the track between them.
        boxes_[static_cast<size_t>(n * 7) % boxes_.size()]->SetActive(true);
        if (n % 5 == 0) heroBox_->size = {1, n % 10 == 0 ? 0.6f : 1.0f, 1};
        Look();
        boxes_[static_cast<size_t>(n * 11 + 3) % boxes_.size()]->SetActive(false);
        Look();
        world_->FixedStep(kStep);
        if (n % 3 == 0) {
            // A push across, as a lane change gives.
            Rigidbody* body = hero_->GetComponent<Rigidbody>();
            body->SetVelocity({n % 6 == 0 ? 2.0f : -2.0f, body->velocity().y, 0});
        }
    }

    std::vector<float> State() const {
        Vec3 p = hero_->transform().position();
        Vec3 v = hero_->GetComponent<Rigidbody>()->velocity();
        return {p.x, p.y, p.z, v.x, v.y, v.z, static_cast<float>(world_->touchingPairCount())};
    }

private:
    void Look() {
        if (!queries_) return;
        RaycastHit hit;
        world_->Raycast(hero_->transform().position() + Vec3{0, 0, 3}, {0, -1, 0}, 5, Physics::kAllLayers,
                        hit);
        world_->OverlapSphere(hero_->transform().position(), 0.8f, Physics::kAllLayers);
    }

    Engine engine_;
    bool queries_;
    PhysicsWorld* world_;
    std::vector<GameObject*> chunks_;
    std::vector<GameObject*> boxes_;
    GameObject* hero_;
    BoxCollider* heroBox_;
};

TEST(QueryDeterminism, StepsComputeTheSameWithAndWithoutQueriesBetweenThem) {
    Log::SetQuiet(true);
    MiniRun plain(false), looked(true);
    for (int n = 0; n < 600; ++n) {
        plain.Frame(n);
        looked.Frame(n);
        const std::vector<float> a = plain.State(), b = looked.State();
        // Bit for bit: a replay compares hashes.
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)))
            << "step " << n << ": hero at " << a[0] << ", " << a[1] << ", " << a[2] << " without queries, "
            << b[0] << ", " << b[1] << ", " << b[2] << " with them";
    }
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
