/*
 * Filters a signal one sample at a time, with state carried from call to call, so an instance
 * belongs to one continuous signal. The two-pole filter derives its coefficients anew for each
 * sample, while the one-pole fixes its own at construction.
 */
#include "tools/sfx/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tb::sfx {

double Filter::Process(double input, double cutoff, double q) {
    if (type_ == FilterType::none) return input;
    // The tangent below grows without bound towards half the sample rate; the cap of 19845 Hz
    // keeps it finite.
    const double fc = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    // The floor on q prevents a division by zero and limits k to 20.
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type_) {
        case FilterType::lowpass:
            return v2;
        case FilterType::bandpass:
            return v1 * k;  // unity gain at the centre
        case FilterType::highpass:
            return input - k * v1 - v2;
        case FilterType::none:
            break;
    }
    return input;
}

OnePole::OnePole(double cutoff)
    : coefficient_(1.0 - std::exp(-2.0 * std::numbers::pi * std::clamp(cutoff, 20.0, 0.45 * kSampleRate) /
                                  kSampleRate)) {}

}  // namespace tb::sfx
