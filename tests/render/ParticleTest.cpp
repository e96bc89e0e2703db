// Particle systems keep their playing state in game time, with or without anything drawing them.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace tb {
namespace {

// Game time moves on only through Seconds, so a test decides exactly how old each effect is.
class Particles : public ::testing::Test {
protected:
    Particles() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        // Both ends of each lifetime range are equal, so the last particle's death is predictable:
        // Once emits for 0.5 s and its last particle lives 0.4 s more, about 0.9 s in all.
        engine.LoadSceneFromJson("T", Json::parse(R"({ "objects": [
          { "name": "Once", "components": [ { "type": "ParticleSystem", "duration": 0.5, "startLifetime": [0.4, 0.4],
              "emissionRate": 40, "playOnAwake": false } ] },
          { "name": "Loop", "components": [ { "type": "ParticleSystem", "duration": 0.5, "looping": true,
              "startLifetime": [0.3, 0.3], "emissionRate": 40, "burstCount": 5 } ] } ] })"));
        once = engine.Find("Once")->GetComponent<ParticleSystem>();
        loop = engine.Find("Loop")->GetComponent<ParticleSystem>();
    }
    ~Particles() override { Log::SetQuiet(false); }
    // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number does
    // not lose a frame: 0.3 s gives 18 frames.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
    ParticleSystem* once = nullptr;
    ParticleSystem* loop = nullptr;
};

TEST_F(Particles, OneShotPlaysForItsDurationThenUntilItsLastParticleDies) {
    EXPECT_FALSE(once->isPlaying());
    once->Play();
    Seconds(0.3);
    EXPECT_TRUE(once->isEmitting());
    // At 40 a second, 0.3 s emits about 12, and none has reached its 0.4 s lifetime yet.
    EXPECT_GT(once->particleCount(), 5);
    Seconds(0.3);  // past the duration: no new particles, the last ones still alive
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->isPlaying());
    Seconds(0.5);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->particleCount(), 0);

    engine.time.timeScale = 0;  // the pause freezes effects
    once->Play();
    // Sixty frames would outlast the 0.9 s effect if its clock ignored timeScale.
    Seconds(1.0);
    EXPECT_TRUE(once->isPlaying());
    engine.time.timeScale = 1;
}

TEST_F(Particles, LoopingPlaysUntilStoppedAndDeactivationClears) {
    EXPECT_TRUE(loop->isPlaying()) << "plays on awake";
    EXPECT_EQ(loop->particleCount(), 5) << "the burst of the first cycle";
    Seconds(2.0);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_GT(loop->particleCount(), 0) << "live particles fade out after a stop";
    Seconds(0.4);
    EXPECT_EQ(loop->particleCount(), 0);

    loop->Play();
    Seconds(0.2);
    // At 0.2 s particles with a 0.3 s lifetime are still alive, so the zero count comes from the
    // deactivation.
    loop->gameObject()->SetActive(false);
    EXPECT_EQ(loop->particleCount(), 0);
    EXPECT_FALSE(loop->isPlaying());
    loop->gameObject()->SetActive(true);
    EXPECT_TRUE(loop->isPlaying()) << "and plays again when shown";
}

}  // namespace
}  // namespace tb
