/*
 * Finishes rendered clips in place, with separate treatment for loops and one-shots where the ends
 * matter. Trimming and fading would break a loop's seam, so they suit one-shots only.
 */
#include "tools/sfx/Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

void RemoveDc(std::vector<float>& channel, bool looped) {
    if (channel.empty()) return;
    // A filter starting at rest would treat the loop's start differently from its end; subtracting
    // one mean shifts all samples alike.
    if (looped) {
        double sum = 0.0;
        for (float x : channel) sum += x;
        const auto mean = static_cast<float>(sum / static_cast<double>(channel.size()));
        for (float& x : channel) x -= mean;
        return;
    }
    // One-pole high-pass at about 15 Hz.
    const double r = std::exp(-2.0 * std::numbers::pi * 15.0 / kSampleRate);
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (float& x : channel) {
        const double out = x - previousIn + r * previousOut;
        // The input must be saved before `x` is overwritten with the output.
        previousIn = x;
        previousOut = out;
        x = static_cast<float>(out);
    }
}

// Scans back from the end, so quiet gaps inside the sound survive. An entirely quiet clip still
// keeps up to 882 samples.
void TrimTail(std::vector<float>& channel, float threshold) {
    size_t end = channel.size();
    while (end > 0 && std::abs(channel[end - 1]) < threshold) --end;
    // Keep a few milliseconds of the quiet part for the fade-out to work on.
    channel.resize(std::min(channel.size(), end + static_cast<size_t>(0.02 * kSampleRate)));
}

// The ramps start at zero, so the outermost samples become exactly 0. In a clip shorter than both
// fades together, they overlap and multiply.
void FadeEdges(std::vector<float>& channel, double fadeIn, double fadeOut) {
    const size_t n = channel.size();
    const auto in = std::min(n, static_cast<size_t>(fadeIn * kSampleRate));
    const auto out = std::min(n, static_cast<size_t>(fadeOut * kSampleRate));
    for (size_t i = 0; i < in; ++i) channel[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) channel[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void NormalisePeak(std::vector<std::vector<float>>& channels, double peak) {
    float loudest = 0.0f;
    for (const auto& c : channels) {
        for (float x : c) loudest = std::max(loudest, std::abs(x));
    }
    // Near silence has no useful scale and could divide by zero. Otherwise one factor serves all
    // channels, which preserves the stereo balance: peak 0.8 over loudest 1.6 gives 0.5.
    if (loudest <= 1e-9f) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (auto& c : channels) {
        for (float& x : c) x *= scale;
    }
}

}  // namespace tb::sfx
