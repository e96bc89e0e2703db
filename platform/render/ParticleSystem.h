#pragma once
// Billboard particles: camera-facing squares that a system emits from its object, moves under a
// constant acceleration and fades from the start to the end colour over their lifetime. The
// simulation runs in game time whether or not anything draws it, so is-playing means the same in
// the headless runner as on screen:
//   - Play starts a cycle (a system already emitting goes on); Stop ends the emission at once and
//     lets live particles fade out.
//   - A looping system plays until stopped. A one-shot system emits for `duration` seconds and
//     is playing until its last particle has died.
//   - With playOnAwake the system plays each time its object becomes active; deactivation clears it.
//   - The effects setting scales every system's emission (SetEmissionScale); a burst keeps at least
//     one particle, so a lowered effect still shows and is-playing still follows it.

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace tb {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Component {
public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    Vec2 startLifetime{0.6f, 1.0f};  // ranges: a uniform pick per particle
    Vec2 startSpeed{2, 4};
    Vec2 startSize{0.3f, 0.6f};
    float endSizeScale = 1;  // size at the end of life, as a share of the start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    Vec3 acceleration{0, -4, 0};
    Vec3 direction{0, 1, 0};  // in the object's space
    float spreadAngle = 30;   // degrees around `direction`
    float shapeRadius = 0;    // emission from a sphere of this radius
    float emissionRate = 20;  // particles per second while emitting
    int burstCount = 0;       // at the start of every cycle
    int maxParticles = 200;
    bool worldSpace = true;  // false: particles move with the object
    // Above 0: each square is drawn stretched along its motion on the screen, by this many seconds
    // of travel (sparks, speed lines); 0 keeps it square.
    float lengthScale = 0;
    MaterialRef material;  // null: a soft additive dot

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation; Update calls it with the frame's game time.
    void Simulate(float dt);

    // The share of the authored particle counts every system emits (1 full, down to 0.05).
    static void SetEmissionScale(float scale);
    static float emissionScale();
    // `count` as emitted at the current scale.
    static int ScaledCount(int count);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Describe(TypeDescriber<ParticleSystem>& d);

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace tb
