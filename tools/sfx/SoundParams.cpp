/*
 * Evaluates sweeps and envelopes as pure functions of time, so they can be sampled in any order.
 */
#include "tools/sfx/SoundParams.h"

#include <algorithm>
#include <cmath>

namespace tb::sfx {

double Sweep::At(double t, double voiceLength) const {
    const double span = time < 0.0 ? voiceLength : time;
    // A zero time jumps straight to `to`.
    const double x = span > 0.0 ? std::clamp(t / span, 0.0, 1.0) : 1.0;
    if (exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

double Envelope::Level(double t, double gate) const {
    auto open = [this](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < hold) return 1.0;
        u -= hold;
        if (decay <= 0.0 || u >= decay) return sustain;
        return sustain + (1.0 - sustain) * std::pow(1.0 - u / decay, curve);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return open(t);
    const double r = t - gate;
    if (release <= 0.0 || r >= release) return 0.0;
    // Release starts from the level reached at the gate: with attack 0.01 and gate 0.005 it falls
    // from 0.5, without a jump.
    return open(gate) * std::pow(1.0 - r / release, curve);
}

}  // namespace tb::sfx
