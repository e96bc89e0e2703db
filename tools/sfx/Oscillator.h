#pragma once
// One oscillator. Square and saw are band-limited (polyBLEP) so high notes stay clean instead of
// whistling with aliases; noise is white and comes from the voice's own seed.

#include <cstdint>

#include "tools/sfx/Rng.h"
#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

class Oscillator {
public:
    Oscillator(Wave wave, double duty, uint64_t seed, double startPhase);

    // The next sample at `frequency`; `phaseOffset` (in cycles) phase-modulates a sine.
    double Next(double frequency, double phaseOffset = 0.0);

private:
    Wave wave_;
    double duty_;
    double phase_;
    Rng rng_;
};

}  // namespace tb::sfx
