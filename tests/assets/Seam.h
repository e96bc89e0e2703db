#pragma once
// How smoothly a loop wraps around: the jump from its last sample to its first, and the change
// of slope there, each against the loop's own typical value (their root mean square elsewhere).
// A seamless loop measures about 1 or less; a cut-off note measures tens.

#include <cmath>
#include <vector>

namespace tb::testing {

inline double Rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

struct SeamReport {
    double step = 0.0;
    double curvature = 0.0;
};

inline SeamReport MeasureSeam(const std::vector<float>& x) {
    const size_t n = x.size();
    if (n < 4) return {};
    std::vector<float> steps(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) steps[i] = x[i + 1] - x[i];
    std::vector<float> curves(n - 2);
    for (size_t i = 0; i + 2 < n; ++i) curves[i] = steps[i + 1] - steps[i];
    const double seamStep = x[0] - x[n - 1];
    const double seamCurve = std::max(std::abs(seamStep - steps[n - 2]), std::abs(steps[0] - seamStep));
    SeamReport r;
    r.step = std::abs(seamStep) / std::max(Rms(steps), 1e-9);
    r.curvature = seamCurve / std::max(Rms(curves), 1e-9);
    return r;
}

}  // namespace tb::testing
