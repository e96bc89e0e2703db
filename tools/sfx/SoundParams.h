#pragma once
// What a sound parameter file describes, after parsing. Times are seconds, frequencies Hz,
// pitch offsets semitones, gains linear. The file format is documented in docs/art.md.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tb::sfx {

constexpr int kSampleRate = 44100;

enum class Wave { sine, triangle, square, saw, noise };

// A value that moves from `from` to `to` over `time` seconds (the whole voice when negative),
// exponentially (right for pitch and cutoff) or linearly.
struct Sweep {
    double from = 440.0;
    double to = 440.0;
    double time = -1.0;
    bool exponential = true;

    double At(double t, double voiceLength) const;
};

struct Envelope {
    double attack = 0.005;
    double hold = 0.0;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;
    // Shape of decay and release: 1 linear, larger values fall faster at first.
    double curve = 2.0;

    // Level at time t of a note held for `gate` seconds (release follows the gate).
    double Level(double t, double gate) const;
};

enum class FilterType { none, lowpass, highpass, bandpass };

struct FilterParams {
    FilterType type = FilterType::none;
    Sweep cutoff{1000.0, 1000.0, -1.0, true};
    double q = 0.707;
};

struct Vibrato {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // semitones, peak
    double delay = 0.0;  // seconds before it starts
};

struct Tremolo {
    double rate = 0.0;
    double depth = 0.0;  // 0..1
};

// Phase modulation of a sine carrier by a sine at ratio × the carrier frequency; the index
// falls exponentially with time constant `decay` (0: stays).
struct FmParams {
    double ratio = 0.0;
    double index = 0.0;
    double decay = 0.0;
};

// Several detuned copies of the oscillator, spread evenly over ±detune semitones.
struct Unison {
    int count = 1;
    double detune = 0.0;
};

// The voice played `count` times, each later by `interval` (plus up to `jitter`), shifted by
// `pitchStep` semitones per copy (plus up to ±`pitchJitter`), quieter by up to `gainJitter`.
struct Repeat {
    int count = 1;
    double interval = 0.1;
    double jitter = 0.0;
    double pitchStep = 0.0;
    double pitchJitter = 0.0;
    double gainJitter = 0.0;
    double gainStep = 1.0;  // gain factor from one copy to the next
};

struct VoiceParams {
    Wave wave = Wave::sine;
    double duty = 0.5;  // square only
    double start = 0.0;
    double length = 0.2;  // including the release
    Sweep pitch;
    // An arpeggio: semitone offsets played one after another, `noteLength` each, cycling.
    std::vector<double> notes;
    double noteLength = 0.1;
    double glide = 0.0;  // seconds to slide from one arpeggio note to the next
    Vibrato vibrato;
    Tremolo tremolo;
    FmParams fm;
    FilterParams filter;
    Envelope envelope;
    Unison unison;
    Repeat repeat;
    double gain = 1.0;
    double drive = 0.0;  // soft saturation amount, 0 = clean
    double pan = 0.0;    // -1 left .. 1 right (music only)
    uint32_t seed = 1;
};

struct EchoParams {
    double delay = 0.0;  // 0: no echo
    double feedback = 0.3;
    double mix = 0.3;
    double damping = 4000.0;  // cutoff of the low-pass inside the feedback loop
};

struct EffectParams {
    std::vector<VoiceParams> voices;
    EchoParams echo;
    double peak = 0.8;  // the clip is scaled so that its loudest sample reaches this level
};

// One note of a track: `steps` long from `step`, at `frequency` (0: the instrument's own pitch).
struct NoteEvent {
    int step = 0;
    int steps = 1;
    double frequency = 0.0;
    double velocity = 1.0;
};

struct Instrument {
    VoiceParams voice;
    // Melodic notes start `bend` semitones off and slide to the note over `bendTime`.
    double bend = 0.0;
    double bendTime = 0.0;
};

struct Track {
    std::string instrument;
    std::vector<NoteEvent> notes;
    double gain = 1.0;
    double echo = 0.0;  // how much of the track is sent to the loop's echo
};

struct MusicParams {
    double tempo = 120.0;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 8;
    std::map<std::string, Instrument> instruments;
    std::vector<Track> tracks;
    EchoParams echo;  // fed by each track's send
    double peak = 0.7;

    int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
    int TotalSteps() const { return StepsPerBar() * bars; }
};

}  // namespace tb::sfx
