/*
 * Generates a waveform sample by sample from a phase counted in cycles, which advances by
 * frequency over sample rate and wraps into 0..1. Saw and square edges are corrected by a residual
 * near each jump.
 */
#include "tools/sfx/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tb::sfx {

namespace {

// The residual that smooths a unit step at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
    // Just after the jump the residual climbs from -1 to 0, and just before it from 0 to 1. At t =
    // 0 a saw therefore gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, double duty, uint64_t seed, double startPhase)
    : wave_(wave),
      duty_(std::clamp(duty, 0.02, 0.98)),
      phase_(startPhase - std::floor(startPhase)),
      rng_(seed) {}

double Oscillator::Next(double frequency, double phaseOffset) {
    // Staying below 0.5 keeps the two residual zones from overlapping. At 0 neither zone is
    // entered, so nothing divides by `dt`.
    const double dt = std::clamp(frequency / kSampleRate, 0.0, 0.49);
    const double t = phase_;
    double v = 0.0;
    switch (wave_) {
        case Wave::sine:
            v = std::sin(2.0 * std::numbers::pi * (t + phaseOffset));
            break;
        case Wave::triangle:
            v = 1.0 - 4.0 * std::abs(t - 0.5);
            break;
        case Wave::saw:
            v = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::square: {
            v = t < duty_ ? 1.0 : -1.0;
            v += PolyBlep(t, dt);
            // Moves the falling edge to phase 0 for the residual: with duty 0.25, t = 0.25 becomes
            // 1.0 and wraps to 0.
            double falling = t + 1.0 - duty_;
            falling -= std::floor(falling);
            v -= PolyBlep(falling, dt);
            break;
        }
        case Wave::noise:
            v = rng_.Signed();
            break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

}  // namespace tb::sfx
