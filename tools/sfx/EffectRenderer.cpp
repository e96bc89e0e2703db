/*
 * Renders an effect by writing its repeats out as plain voices, summing those into one buffer and
 * mastering the result. Echo comes before the peak scaling because it changes the loudest sample.
 * Trimming follows the scaling since its threshold is an absolute level, and the fades run last so
 * that they shape the final ends.
 */
#include "tools/sfx/EffectRenderer.h"

#include <algorithm>
#include <cmath>

#include "tools/sfx/Echo.h"
#include "tools/sfx/Mastering.h"
#include "tools/sfx/Pitch.h"
#include "tools/sfx/Rng.h"
#include "tools/sfx/VoiceRenderer.h"

namespace tb::sfx {

std::vector<VoiceParams> ExpandRepeats(const std::vector<VoiceParams>& voices) {
    std::vector<VoiceParams> out;
    for (const VoiceParams& v : voices) {
        // Each voice has its own generator, so editing one voice leaves the random offsets of the
        // others alone.
        Rng rng(v.seed * 131u + 7u);
        for (int i = 0; i < std::max(1, v.repeat.count); ++i) {
            VoiceParams copy = v;
            copy.repeat = Repeat{};
            // Three numbers are drawn per copy even when a jitter is zero, so turning one jitter
            // on does not reshuffle the others. With interval 0.1 and gainStep 0.5, copy 2 starts
            // 0.2 s later at a quarter of the gain.
            copy.start += i * v.repeat.interval + v.repeat.jitter * rng.Unit();
            const double shift = Semitones(i * v.repeat.pitchStep + v.repeat.pitchJitter * rng.Signed());
            copy.pitch.from *= shift;
            copy.pitch.to *= shift;
            copy.gain *= std::pow(v.repeat.gainStep, i) * (1.0 - v.repeat.gainJitter * rng.Unit());
            copy.seed = v.seed + static_cast<uint32_t>(i) * 101u;
            out.push_back(copy);
        }
    }
    return out;
}

std::vector<float> RenderEffect(const EffectParams& effect) {
    const std::vector<VoiceParams> voices = ExpandRepeats(effect.voices);
    double end = 0.0;
    for (const VoiceParams& v : voices) end = std::max(end, v.start + v.length);
    // The echo works in place and cannot lengthen the buffer, so its tail needs room from the
    // start.
    end += EchoTail(effect.echo) + 0.01;

    std::vector<float> mix(static_cast<size_t>(std::ceil(end * kSampleRate)), 0.0f);
    for (const VoiceParams& v : voices) {
        const std::vector<float> samples = RenderVoice(v);
        const auto first = static_cast<size_t>(std::round(v.start * kSampleRate));
        for (size_t i = 0; i < samples.size() && first + i < mix.size(); ++i) mix[first + i] += samples[i];
    }
    ApplyEcho(mix, effect.echo, false);
    RemoveDc(mix, false);
    std::vector<std::vector<float>> channels{std::move(mix)};
    NormalisePeak(channels, effect.peak);
    // -66 dB below full scale: under the 16-bit floor of a quiet mix, so nothing audible is cut.
    TrimTail(channels[0], 0.0005f);
    FadeEdges(channels[0], 0.002, 0.01);
    return std::move(channels[0]);
}

}  // namespace tb::sfx
