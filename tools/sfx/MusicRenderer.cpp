/*
 * Renders each note as a voice and adds it to a stereo buffer of fixed length, wrapping around the
 * end. A second buffer collects what each track sends to the echo; the echo is computed once per
 * channel after all notes are in, then added to the dry mix. Offset removal and a shared peak
 * scaling finish the loop.
 */
#include "tools/sfx/MusicRenderer.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/Echo.h"
#include "tools/sfx/Mastering.h"
#include "tools/sfx/Pitch.h"
#include "tools/sfx/VoiceRenderer.h"

namespace tb::sfx {

namespace {

// A voice's length includes its release, so the release is added to the time the note is held.
// Frequency 0 leaves the instrument's own sweep in place; otherwise a bend of -12 on a 440 Hz note
// slides up from 220 Hz.
VoiceParams NoteVoice(const Instrument& instrument, const NoteEvent& note, double seconds) {
    VoiceParams v = instrument.voice;
    v.length = seconds + v.envelope.release;
    if (note.frequency > 0.0) {
        v.pitch =
            Sweep{note.frequency * Semitones(instrument.bend), note.frequency, instrument.bendTime, true};
    }
    v.gain *= note.velocity;
    return v;
}

}  // namespace

// At tempo 120 with 4 steps per beat, 5512.5 rounds to 5513. Rounding the step rather than each
// note's position keeps all steps equal.
size_t StepSamples(const MusicParams& music) {
    return static_cast<size_t>(std::round(kSampleRate * 60.0 / (music.tempo * music.stepsPerBeat)));
}

std::vector<std::vector<float>> RenderMusic(const MusicParams& music) {
    const size_t step = StepSamples(music);
    const size_t total = step * static_cast<size_t>(music.TotalSteps());
    std::vector<std::vector<float>> out(2, std::vector<float>(total, 0.0f));
    std::vector<std::vector<float>> send = out;
    // An empty loop must leave here, because the note positions below are taken modulo `total`.
    if (total == 0) return out;

    for (size_t t = 0; t < music.tracks.size(); ++t) {
        const Track& track = music.tracks[t];
        // An unknown instrument name throws std::out_of_range.
        const Instrument& instrument = music.instruments.at(track.instrument);
        // Constant-power pan.
        const double angle = (instrument.voice.pan + 1.0) * std::numbers::pi / 4.0;
        // The factor √2 gives a centred track gain 1 on both sides; hard left gives about 1.41 and
        // 0.
        const auto left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2 * track.gain);
        const auto right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2 * track.gain);
        for (size_t n = 0; n < track.notes.size(); ++n) {
            const NoteEvent& note = track.notes[n];
            VoiceParams v = NoteVoice(instrument, note, static_cast<double>(note.steps * step) / kSampleRate);
            // Each hit of a noisy drum is a little different, as a real one would be.
            v.seed = v.seed * 1000003u + static_cast<uint32_t>(t * 7919u + n);
            const std::vector<float> samples = RenderVoice(v);
            const size_t first = static_cast<size_t>(note.step) * step;
            const auto toEcho = static_cast<float>(track.echo);
            for (size_t i = 0; i < samples.size(); ++i) {
                // With a total of 1000, sample 15 of a note starting at 990 lands at 5.
                const size_t at = (first + i) % total;
                out[0][at] += samples[i] * left;
                out[1][at] += samples[i] * right;
                send[0][at] += samples[i] * left * toEcho;
                send[1][at] += samples[i] * right * toEcho;
            }
        }
    }
    for (size_t c = 0; c < out.size(); ++c) {
        // The dry signal is already in `out`, so the send must come back as echo alone or it would
        // be heard twice.
        ApplyEcho(send[c], music.echo, true, false);
        for (size_t i = 0; i < total; ++i) out[c][i] += send[c][i];
        RemoveDc(out[c], true);
    }
    NormalisePeak(out, music.peak);
    return out;
}

}  // namespace tb::sfx
