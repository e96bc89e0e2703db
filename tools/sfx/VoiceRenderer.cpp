/*
 * Synthesises a voice one sample at a time. The oscillators are set up once; then each step works
 * out the pitch, averages the unison oscillators, and passes the result through filter, saturation
 * and level. Oscillators and filter are kept across the loop, so samples must be produced in order
 * and none skipped.
 */
#include "tools/sfx/VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/Filter.h"
#include "tools/sfx/Oscillator.h"
#include "tools/sfx/Pitch.h"
#include "tools/sfx/Rng.h"

namespace tb::sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Semitones added to the pitch by the arpeggio at time t, with the glide into each note.
double ArpeggioOffset(const VoiceParams& v, double t) {
    if (v.notes.empty() || v.noteLength <= 0.0) return 0.0;
    const auto count = static_cast<long>(v.notes.size());
    // With notes of 0.1 s, t = 0.25 gives index 2; the modulo below then repeats the list.
    const auto index = static_cast<long>(std::floor(t / v.noteLength));
    const double current = v.notes[static_cast<size_t>(index % count)];
    // The first note has no predecessor to glide from.
    if (v.glide <= 0.0 || index == 0) return current;
    const double previous = v.notes[static_cast<size_t>((index - 1) % count)];
    const double into = t - static_cast<double>(index) * v.noteLength;
    // Going from 0 to 12 with a glide of 0.04 s, 0.01 s into the note gives 3 semitones.
    return previous + (current - previous) * std::min(1.0, into / v.glide);
}

// Dividing by tanh(k) maps an input of 1 to 1 at any drive, so more drive bends the curve without
// raising that peak.
double Saturate(double x, double drive) {
    if (drive <= 0.0) return x;
    const double k = 1.0 + drive * 4.0;
    return std::tanh(x * k) / std::tanh(k);
}

}  // namespace

std::vector<float> RenderVoice(const VoiceParams& v) {
    const auto samples = static_cast<size_t>(std::max(0.0, std::round(v.length * kSampleRate)));
    std::vector<float> out(samples, 0.0f);
    if (samples == 0) return out;

    const int count = std::max(1, v.unison.count);
    Rng phases(v.seed * 7919u + 17u);
    std::vector<Oscillator> carriers;
    std::vector<Oscillator> modulators;
    std::vector<double> detune;
    for (int i = 0; i < count; ++i) {
        // Random but seeded phases keep unison oscillators from starting aligned; a lone one
        // starts at 0.
        carriers.emplace_back(v.wave, v.duty, v.seed * 31u + static_cast<uint64_t>(i),
                              count > 1 ? phases.Unit() : 0.0);
        modulators.emplace_back(Wave::sine, 0.5, 0, 0.0);
        // Three oscillators get -1, 0 and 1. The test avoids dividing by zero for one.
        const double spread = count > 1 ? (2.0 * i / (count - 1) - 1.0) : 0.0;
        detune.push_back(Semitones(spread * v.unison.detune));
    }
    Filter filter(v.filter.type);
    // The release is taken out of the length: 1 s with a release of 0.3 s closes the gate at 0.7
    // s.
    const double gate = std::max(0.0, v.length - v.envelope.release);
    const bool fm = v.fm.ratio > 0.0 && v.fm.index > 0.0;

    for (size_t n = 0; n < samples; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double semitones = ArpeggioOffset(v, t);
        if (v.vibrato.rate > 0.0 && t > v.vibrato.delay) {
            semitones += v.vibrato.depth * std::sin(kTwoPi * v.vibrato.rate * (t - v.vibrato.delay));
        }
        const double frequency = v.pitch.At(t, v.length) * Semitones(semitones);
        const double index =
            fm ? (v.fm.decay > 0.0 ? v.fm.index * std::exp(-t / v.fm.decay) : v.fm.index) : 0.0;

        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            const double f = frequency * detune[static_cast<size_t>(i)];
            // Dividing by 2π converts the index from radians to cycles.
            const double offset =
                fm ? index * modulators[static_cast<size_t>(i)].Next(f * v.fm.ratio) / kTwoPi : 0.0;
            sum += carriers[static_cast<size_t>(i)].Next(f, offset);
        }
        double x = sum / count;
        x = filter.Process(x, v.filter.cutoff.At(t, v.length), v.filter.q);
        x = Saturate(x, v.drive);
        // Applied after saturation, so a fading note keeps its distortion.
        double level = v.envelope.Level(t, gate) * v.gain;
        if (v.tremolo.rate > 0.0) {
            // Only ever lowers the level, between 1 - depth and 1.
            level *= 1.0 - v.tremolo.depth * (0.5 + 0.5 * std::sin(kTwoPi * v.tremolo.rate * t));
        }
        out[n] = static_cast<float>(x * level);
    }
    return out;
}

}  // namespace tb::sfx
