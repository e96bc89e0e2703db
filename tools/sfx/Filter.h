#pragma once
// A state-variable filter (the trapezoidal form), stable while its cutoff sweeps every sample.

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

class Filter {
public:
    explicit Filter(FilterType type) : type_(type) {}

    double Process(double input, double cutoff, double q);
    void Reset() { ic1_ = ic2_ = 0.0; }

private:
    FilterType type_;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// A one-pole low-pass, enough to darken echoes.
class OnePole {
public:
    explicit OnePole(double cutoff);
    double Process(double input) { return state_ += coefficient_ * (input - state_); }

private:
    double coefficient_;
    double state_ = 0.0;
};

}  // namespace tb::sfx
