#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(PhysicsTest, SwitchingBetweenKinematicDrivenAndNormalKeepsTheBodyWhereItIs) {
    // The hero's modes; frames of 1/60 s, so interpolation shows between the 50 Hz steps.
    LoadScene(R"([{"name": "Hero", "position": [0, 50, 0],
                   "components": [{"type": "Rigidbody", "interpolate": true, "freezeRotation": true}, {"type": "BoxCollider"}]}])");
    Rigidbody& rb = Get<Rigidbody>("Hero");
    Transform& t = Object("Hero").transform();
    float last = t.position().y;
    auto frame = [&] {
        engine.Frame(kFrame);
        float y = t.position().y;
        float step = y - last;
        last = y;
        return step;
    };

    // Normal: falls smoothly, a little further each frame.
    float previous = 0;
    for (int i = 0; i < 30; ++i) {
        float step = frame();
        EXPECT_LE(step, previous + 1e-6f) << "frame " << i;
        EXPECT_GT(step, -0.2f);
        previous = step;
    }

    // Kinematic: stays exactly where it was shown.
    rb.SetKinematic(true);
    const Vec3 held = t.position();
    for (int i = 0; i < 20; ++i) {
        frame();
        EXPECT_EQ(t.position(), held);
        EXPECT_EQ(rb.velocity(), Vec3{});
    }

    // Driven: not kinematic, no gravity, no interpolation; code places it and it stays placed.
    rb.SetKinematic(false);
    rb.SetUseGravity(false);
    rb.SetInterpolate(false);
    frame();
    EXPECT_EQ(t.position(), held);
    for (int i = 1; i <= 20; ++i) {
        t.SetPosition(held + Vec3{0, 0.1f * static_cast<float>(i), 0});
        frame();
        EXPECT_NEAR(t.position().y, held.y + 0.1f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(rb.velocity(), Vec3{});
    }

    // Normal again: falls from there, starting at rest.
    const float top = t.position().y;
    rb.SetUseGravity(true);
    rb.SetInterpolate(true);
    for (int i = 0; i < 6; ++i) {
        float step = frame();
        EXPECT_LE(step, 0.0f);
        EXPECT_GT(step, -0.02f);
    }
    EXPECT_LT(t.position().y, top);
    EXPECT_GT(t.position().y, top - 0.1f);
}

TEST_F(PhysicsTest, CodeMovingAnInterpolatedBodyTeleportsItInFramesWithAndWithoutASteps) {
    LoadScene(R"([{"name": "Hero", "position": [0, 50, 0],
                   "components": [{"type": "Rigidbody", "interpolate": true, "freezeRotation": true}, {"type": "BoxCollider"}]}])");
    Transform& t = Object("Hero").transform();
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // Six frames hold five steps: at least one of them has none.
    for (int i = 1; i <= 6; ++i) {
        Vec3 p = t.position();
        t.SetPosition({static_cast<float>(i), p.y, p.z});
        engine.Frame(kFrame);
        EXPECT_EQ(t.position().x, static_cast<float>(i)) << "frame " << i;
    }
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(t.position().x, 6.0f);
    EXPECT_EQ(Get<Rigidbody>("Hero").position().x, 6.0f);
}

TEST_F(PhysicsTest, VelocityChangeSleepAndWake) {
    LoadScene(
        R"([{"name": "Hero", "position": [0, 10, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
                  {"name": "Chunk", "position": [5, 10, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}])");
    Rigidbody& hero = Get<Rigidbody>("Hero");
    Steps(5);
    // The hero's downward push: an instantaneous velocity change, on top of the fall so far.
    Vec3 before = hero.velocity();
    ASSERT_LT(before.y, 0.0f);
    hero.AddForce({0, -7, 0}, ForceMode::velocityChange);
    EXPECT_FLOAT_EQ(hero.velocity().y, before.y - 7);

    hero.SetVelocity({});
    hero.Sleep();
    EXPECT_TRUE(hero.IsSleeping());
    float y = Position("Hero").y;
    Steps(10);
    EXPECT_EQ(Position("Hero").y, y);
    hero.WakeUp();
    EXPECT_FALSE(hero.IsSleeping());
    Steps(5);
    EXPECT_LT(Position("Hero").y, y);

    // A kinematic body takes no forces.
    Rigidbody& chunk = Get<Rigidbody>("Chunk");
    chunk.AddForce({0, 0, -100}, ForceMode::velocityChange);
    Steps(2);
    EXPECT_EQ(chunk.velocity(), Vec3{});
    EXPECT_EQ(Position("Chunk"), (Vec3{5, 10, 0}));
}

TEST_F(PhysicsTest, RemovingTheRigidbodyLeavesAStaticCollider) {
    // A menu preview: the hero loses its body and simply stands; others still bump into it.
    LoadScene(
        R"([{"name": "Hero", "position": [0, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
                  {"name": "Ball", "position": [0, 8, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                                                                         {"type": "ContactRecorder"}]}])");
    Steps(5);
    engine.DestroyImmediate(&Get<Rigidbody>("Hero"));
    float y = Position("Hero").y;
    Steps(60);
    EXPECT_EQ(Position("Hero").y, y);
    EXPECT_THAT(TakeLog(), ElementsAre("Ball.CollisionEnter:Hero"));
    EXPECT_NEAR(Position("Ball").y, y + 1.0f, 0.05f);
    EXPECT_EQ(Get<BoxCollider>("Hero").attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, BadMassIsLoggedAndTheBodyStillFalls) {
    int errors = Log::ErrorCount();
    LoadScene(
        R"([{"name": "Hero", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "mass": 0}, {"type": "BoxCollider"}]}])");
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(Get<Rigidbody>("Hero").mass(), 1.0f);
    Steps(10);
    EXPECT_LT(Position("Hero").y, 5.0f);
}

}  // namespace
}  // namespace tb::testing
