/*
 * Simulates particles on the CPU and keeps the live ones in one vector. Enabling registers the
 * system in a per-type list and may start it; each Update then runs Simulate, which moves the
 * particles, drops the dead and emits new ones. Two flags carry the state: emitting ends with a
 * one-shot cycle, while playing lasts until the vector is empty, unless Stop ends both. The
 * emission scale is one value shared by all systems in the process.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace tb {
namespace {
float g_emissionScale = 1;
}

void ParticleSystem::SetEmissionScale(float scale) {
    // NaN would pass through the clamp, so a scale that is not finite becomes full emission
    // instead.
    g_emissionScale = std::isfinite(scale) ? std::clamp(scale, 0.05f, 1.0f) : 1.0f;
}
float ParticleSystem::emissionScale() { return g_emissionScale; }
int ParticleSystem::ScaledCount(int count) {
    if (count <= 0) return 0;
    // At scale 0.05 a count of 5 gives 0.25, which rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * g_emissionScale)));
}

void ParticleSystem::Play() {
    // A one-shot system that has finished emitting but still has live particles gets past this
    // test and starts a new cycle. Its old particles stay and count towards maxParticles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(ScaledCount(burstCount));
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    ComponentList<ParticleSystem>::Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    ComponentList<ParticleSystem>::Remove(this);
    // Clearing both flags lets the next Play get past its early return and begin a full cycle with
    // its burst.
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Particles must not draw from the game's random sequence: effects would change the runs.
float ParticleSystem::Random01() {
    // Shifts and xors of zero stay zero, so the state must not start there; `| 1u` ensures that.
    // Seeding from the address gives systems different sequences.
    if (rng_ == 0) rng_ = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    // In world space the object's place is applied once, at birth. Otherwise particles stay in the
    // object's own coordinates.
    Quat rot = worldSpace ? t.rotation() : Quat{};
    Vec3 origin = worldSpace ? t.position() : Vec3{};
    Vec3 axis = direction.Normalized();
    if (axis.Length() < 0.5f) axis = {0, 1, 0};
    // Two axes across the emission direction, to tilt each particle within the spread.
    Vec3 side = std::fabs(axis.y) < 0.9f ? Vec3::Cross(axis, {0, 1, 0}).Normalized()
                                         : Vec3::Cross(axis, {1, 0, 0}).Normalized();
    Vec3 up = Vec3::Cross(side, axis);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(maxParticles, 0); ++i) {
        // The square root evens out the spread, since wider rings have more room: a draw of 0.25
        // with a 30 degree spread tilts by 15. Without it particles would crowd around the axis.
        float tilt = spreadAngle * kDegToRad * std::sqrt(Random01());
        float around = 2 * 3.14159265f * Random01();
        Vec3 dir = axis * std::cos(tilt) + (side * std::cos(around) + up * std::sin(around)) * std::sin(tilt);
        Vec3 offset;
        if (shapeRadius > 0) {
            Vec3 r{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
            // The cube root does the same for volume: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the sphere.
            offset = r.Normalized() * (shapeRadius * std::cbrt(Random01()));
        }
        Particle p;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * Lerp(startSpeed.x, startSpeed.y, Random01());
        p.lifetime = std::max(Lerp(startLifetime.x, startLifetime.y, Random01()), 1e-3f);
        p.size = Lerp(startSize.x, startSize.y, Random01());
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A NaN age would never reach its lifetime, and the particle would stay for good.
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so the dead make room under maxParticles in the same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        float emitTime = dt;
        if (!looping && cycleTime_ >= duration) {
            // Emission covers just the part of the step inside the cycle: duration 1, before 0.9
            // and dt 0.25 leave 0.1 seconds.
            emitTime = std::max(duration - before, 0.0f);
            emitting_ = false;
        } else if (looping && duration > 0 && cycleTime_ >= duration) {
            // The overshoot carries into the next cycle, 1.1 becoming 0.1 for duration 1. A step
            // spanning several cycles still gives one burst.
            cycleTime_ = std::fmod(cycleTime_, duration);
            Emit(ScaledCount(burstCount));
        }
        // Fractions are carried over: 20 per second at 60 frames is a third of a particle a frame,
        // which truncation alone would never emit.
        emitDebt_ += emitTime * std::max(emissionRate, 0.0f) * g_emissionScale;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Describe(TypeDescriber<ParticleSystem>& d) {
    d.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("acceleration", &ParticleSystem::acceleration)
        .Field("direction", &ParticleSystem::direction)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("lengthScale", &ParticleSystem::lengthScale)
        .Field("material", &ParticleSystem::material);
    d.Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);
}

TB_COMPONENT(ParticleSystem)

}  // namespace tb
