// The obstacles of the game's chunks as the data gives them: every solid the hero can hit says what
// it is, the lane-edge walls and the ramps survive clearances, and each driving obstacle drives
// towards the hero with a horn and shows either itself or its standing alternative.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WedgeCollider.h"
#include "run/BarrierInformation.h"
#include "run/TerrainInformation.h"
#include "tests/obstacles/ObstacleFixture.h"

namespace tb::testing {
namespace {

// Gives both tests their chunks from the game's own asset data instead of hand-made scenes. Each
// test calls Load first, walks the names from ChunkTemplates, and destroys a chunk before laying
// down the next, so one chunk is examined at a time.
class ObstacleContentTest : public ObstacleTest {
protected:
    ObstacleContentTest() { engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR); }  // the horns
    std::vector<std::string> ChunkTemplates() {
        std::vector<std::string> out;
        const auto data = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/track/Scenes.json");
        // A file that can't be read fails the test here and still returns an empty list, so the
        // callers' loops simply don't run.
        EXPECT_TRUE(data);
        if (data) {
            for (const Json& name : (*data)["templates"]) out.push_back(name.get<std::string>());
        }
        return out;
    }
    // A copy of the chunk as the track lays it down during a run, far ahead of the hero.
    GameObject* LaidDown(const std::string& name) {
        GameObject* prototype = engine.Template(name);
        if (!prototype) return nullptr;
        // The chunk stands at x = 0, so the world x of its parts can be compared directly with the
        // lane limits.
        GameObject* chunk = engine.Instantiate(*prototype, Vec3{0, 0, 150}, Quat::Identity());
        auto* info = chunk->GetComponent<TerrainInformation>();
        info->GetStart();
        info->Restart(false);
        return chunk;
    }
};

TEST_F(ObstacleContentTest, EverySolidOnTheObstacleLayerSaysWhatItIs) {
    Load("[]");
    const int barrierLayer = engine.layers().NameToLayer("KZP-Barrier");
    for (const std::string& name : ChunkTemplates()) {
        GameObject* chunk = LaidDown(name);
        ASSERT_NE(chunk, nullptr) << name;
        // The flag brings in inactive children too, so a solid that is switched off in this
        // particular layout is still checked.
        for (Collider* c : chunk->GetComponentsInChildren<Collider>(true)) {
            if (c->isTrigger || c->gameObject()->layer != barrierLayer) continue;
            const std::string where = c->gameObject()->Path();
            const auto* info = c->gameObject()->GetComponent<BarrierInformation>();
            ASSERT_NE(info, nullptr) << where << ": a front hit on it would pass through";
            ASSERT_TRUE(info->parentBarrier) << where;
            const float x = c->gameObject()->transform().position().x;
            // World x decides the case: a solid at x = -12 must be marked as a left wall and one
            // at x = 12 as a right wall, while x = 3 falls through to the ramp or obstacle checks.
            if (std::abs(x) > 10) {
                EXPECT_TRUE(x < 0 ? info->isWallLeft : info->isWallRight) << where;
                EXPECT_TRUE(info->neverDestroy) << where << ": a clearance would open the lane edge";
            } else if (dynamic_cast<WedgeCollider*>(c)) {
                EXPECT_EQ(info->typeBarrier, TypeBarrier::neverFall) << where;
                EXPECT_TRUE(info->neverDestroy) << where;
            } else {
                EXPECT_FALSE(info->neverDestroy) << where << ": an obstacle a revival must be able to clear";
                EXPECT_TRUE(info->parentBarrier->GetComponent<BarrierController>()) << where;
            }
        }
        engine.DestroyImmediate(chunk);
    }
}

TEST_F(ObstacleContentTest, DrivingObstaclesHonkAndShowEitherThemselvesOrTheirAlternative) {
    Load("[]");
    int driving = 0;
    for (const std::string& name : ChunkTemplates()) {
        bool seenDriving = false, seenStanding = false;
        // Each seed lays the chunk down afresh, so the choice between the two halves is drawn
        // thirty times. Seeding comes right before LaidDown, which makes a failing seed
        // repeatable.
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Random::Seed(seed);
            GameObject* chunk = LaidDown(name);
            ASSERT_NE(chunk, nullptr) << name;
            for (const BarrierController* b : chunk->GetComponentsInChildren<BarrierController>(true)) {
                if (b->speedMove == 0) continue;
                const std::string where = b->gameObject()->Path();
                // These properties don't depend on the draw, so one seed is enough. It also makes
                // the counter count obstacles, not obstacles times thirty.
                if (seed == 1) {
                    ++driving;
                    EXPECT_LT(b->speedMove, 0) << where;
                    ASSERT_TRUE(b->audioHorn) << where;
                    // rfind with start position 0 can match only at the beginning, so this is a
                    // prefix test.
                    EXPECT_EQ(b->audioHorn->name.rfind("audioHorn", 0), 0u) << where;
                }
                const GameObject* other = b->objectOther.Get();
                ASSERT_NE(other, nullptr) << where;
                // Exactly one of the two may be active: both shown or both hidden gives equal
                // flags and stops the test.
                ASSERT_NE(b->gameObject()->activeSelf(), other->activeSelf()) << where << " seed " << seed;
                seenDriving = seenDriving || b->gameObject()->activeSelf();
                seenStanding = seenStanding || other->activeSelf();
            }
            engine.DestroyImmediate(chunk);
        }
        // The flags are pooled over the chunk's driving obstacles. One of them at least is set as
        // soon as there is such an obstacle, so equality then means both were seen; a chunk
        // without any leaves both false and passes.
        EXPECT_EQ(seenDriving, seenStanding) << name << ": both halves of the chance come up";
    }
    EXPECT_GE(driving, 2) << "a bus and a train";
}

}  // namespace
}  // namespace tb::testing
