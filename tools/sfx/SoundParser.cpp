/*
 * Turns JSON text into EffectParams or MusicParams and checks the values on the way. ParseSound
 * chooses the branch from "kind"; that branch hands each nested object, with its dotted path, to a
 * smaller parser, and the path serves only to name the place in a message. Failures leave through
 * Fail as an exception and are turned into the error text in ParseSound, so a caller gets a
 * complete result or none. For music the order counts: the bar layout comes before the patterns,
 * and instruments and patterns before the tracks that name them.
 */
#include "tools/sfx/SoundParser.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tools/sfx/PatternParser.h"
#include "tools/sfx/Pitch.h"

namespace tb::sfx {

namespace {

using Json = nlohmann::json;

// Carries a finished message from any depth of parsing up to ParseSound, which catches it by this
// type, apart from the JSON library's own exceptions.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Because it is marked noreturn, functions such as ParseWave and Frequency can end in a call to it
// without a return value. An empty path stands for the top level, where the message goes out
// without a prefix.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw ParseError(path.empty() ? what : path + ": " + what);
}

// Join("voices[1]", "filter") gives "voices[1].filter", while at the top level the key stands
// alone, without a leading dot.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

void RequireObject(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
}

// Also refuses anything that is not an object, so a caller can go on to look up keys. A new
// parameter has to be added to the caller's list as well as read there, or files that use it are
// rejected.
void CheckKeys(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    RequireObject(j, path);
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Fail(path, "unknown key '" + key + "'");
    }
}

// A missing key returns the fallback without a range check, which lets ParseSweep pass -1 with a
// range of 0 to 60. A key that is present but null counts as a wrong type, not as missing.
double Number(const Json& j, const char* key, const std::string& path, double fallback, double lo,
              double hi) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    if (!v.is_number()) Fail(Join(path, key), "expected a number");
    const double x = v.get<double>();
    // Both bounds are allowed. The negated form would also reject a NaN, for which every
    // comparison is false.
    if (!(x >= lo && x <= hi)) {
        // Dumping the bounds through Json keeps them short: 0.98, where std::to_string would print
        // 0.980000.
        Fail(Join(path, key), "value " + v.dump() + " outside " + Json(lo).dump() + " .. " + Json(hi).dump());
    }
    return x;
}

int Integer(const Json& j, const char* key, const std::string& path, int fallback, int lo, int hi) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    // The test is on how the number is written: 4 passes, 4.0 is stored as floating point and
    // fails.
    if (!v.is_number_integer()) Fail(Join(path, key), "expected a whole number");
    // Compared as long long before narrowing, so 5000000000 is reported as out of range instead of
    // being cut down to an int.
    const auto x = v.get<long long>();
    if (x < lo || x > hi)
        Fail(Join(path, key),
             "value " + v.dump() + " outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return static_cast<int>(x);
}

// Takes no fallback, so each key read through it is mandatory.
std::string String(const Json& j, const char* key, const std::string& path) {
    if (!j.contains(key)) Fail(path, std::string("missing '") + key + "'");
    if (!j.at(key).is_string()) Fail(Join(path, key), "expected a text");
    return j.at(key).get<std::string>();
}

// A frequency: Hz, or a note name.
double Frequency(const Json& v, const std::string& path) {
    if (v.is_number()) {
        const double f = v.get<double>();
        if (!(f >= 0.0 && f <= 20000.0)) Fail(path, "frequency " + v.dump() + " outside 0 .. 20000");
        return f;
    }
    if (v.is_string()) {
        if (auto f = NoteFrequency(v.get<std::string>())) return *f;
        Fail(path, "unknown note " + v.dump());
    }
    // Reached by booleans, null and lists, and also by an object given as "from" or "to", since
    // sweeps do not nest.
    Fail(path, "expected a frequency in Hz or a note name");
}

// A constant ("A4", 880) or {"from", "to", "time", "curve"}.
Sweep ParseSweep(const Json& v, const std::string& path) {
    Sweep s;
    if (!v.is_object()) {
        // Equal ends describe a value that does not move: 880 gives from = to = 880, and the time
        // and curve keep the defaults of Sweep.
        s.from = s.to = Frequency(v, path);
        return s;
    }
    CheckKeys(v, path, {"from", "to", "time", "curve"});
    if (!v.contains("from")) Fail(path, "missing 'from'");
    s.from = Frequency(v.at("from"), Join(path, "from"));
    s.to = v.contains("to") ? Frequency(v.at("to"), Join(path, "to")) : s.from;
    // A file can only give 0 or more, so -1 marks a time that was left out and stays distinct from
    // an explicit 0.
    s.time = Number(v, "time", path, -1.0, 0.0, 60.0);
    if (v.contains("curve")) {
        const std::string curve = String(v, "curve", path);
        if (curve != "exp" && curve != "linear") Fail(Join(path, "curve"), "expected \"exp\" or \"linear\"");
        s.exponential = curve == "exp";
    }
    return s;
}

// Matches exactly, so "Sine" is refused. The names are repeated in the error text, which has to
// grow with a new wave. The path passed in already includes the key.
Wave ParseWave(const std::string& name, const std::string& path) {
    if (name == "sine") return Wave::sine;
    if (name == "triangle") return Wave::triangle;
    if (name == "square") return Wave::square;
    if (name == "saw") return Wave::saw;
    if (name == "noise") return Wave::noise;
    Fail(path, "unknown wave '" + name + "' (sine, triangle, square, saw, noise)");
}

// The type and cutoff are mandatory, q is not. The cutoff has the same syntax as a pitch, so it
// may be a number, a note name or a sweep.
FilterParams ParseFilter(const Json& j, const std::string& path) {
    CheckKeys(j, path, {"type", "cutoff", "q"});
    FilterParams f;
    const std::string type = String(j, "type", path);
    if (type == "lowpass") {
        f.type = FilterType::lowpass;
    } else if (type == "highpass") {
        f.type = FilterType::highpass;
    } else if (type == "bandpass") {
        f.type = FilterType::bandpass;
    } else {
        Fail(Join(path, "type"), "unknown filter '" + type + "' (lowpass, highpass, bandpass)");
    }
    if (!j.contains("cutoff")) Fail(path, "missing 'cutoff'");
    f.cutoff = ParseSweep(j.at("cutoff"), Join(path, "cutoff"));
    // Passing the field's current value as the fallback leaves the default in the parameter
    // struct, so it is not repeated here. The other parsers do the same for most fields.
    f.q = Number(j, "q", path, f.q, 0.1, 30.0);
    return f;
}

Envelope ParseEnvelope(const Json& j, const std::string& path) {
    CheckKeys(j, path, {"attack", "hold", "decay", "sustain", "release", "curve"});
    Envelope e;
    // A file cannot ask for an attack of zero; the shortest, 0.0005 s, is about 22 samples at 44.1
    // kHz.
    e.attack = Number(j, "attack", path, e.attack, 0.0005, 30.0);
    e.hold = Number(j, "hold", path, e.hold, 0.0, 30.0);
    e.decay = Number(j, "decay", path, e.decay, 0.0, 30.0);
    e.sustain = Number(j, "sustain", path, e.sustain, 0.0, 1.0);
    e.release = Number(j, "release", path, e.release, 0.0, 30.0);
    e.curve = Number(j, "curve", path, e.curve, 0.2, 10.0);
    return e;
}

// Serves both effect voices and music instruments. The flag selects the permitted keys and whether
// a length is required: an instrument may not set start, length or repeat, an effect voice may not
// set pan or bend, and the fields concerned keep their defaults.
VoiceParams ParseVoice(const Json& j, const std::string& path, bool instrument) {
    if (instrument) {
        // The "bend" key is only permitted here; ParseMusic reads it, because the values belong to
        // Instrument and not to VoiceParams.
        CheckKeys(j, path,
                  {"wave", "duty", "pitch", "notes", "noteLength", "glide", "vibrato", "tremolo", "fm",
                   "filter", "envelope", "unison", "gain", "drive", "pan", "seed", "bend"});
    } else {
        CheckKeys(j, path,
                  {"wave", "duty", "start", "length", "pitch", "notes", "noteLength", "glide", "vibrato",
                   "tremolo", "fm", "filter", "envelope", "unison", "repeat", "gain", "drive", "seed"});
    }
    VoiceParams v;
    v.wave = ParseWave(String(j, "wave", path), Join(path, "wave"));
    v.duty = Number(j, "duty", path, v.duty, 0.02, 0.98);
    v.start = Number(j, "start", path, v.start, 0.0, 30.0);
    if (!instrument) {
        // Tested separately because Number would quietly use the default for a missing length.
        if (!j.contains("length")) Fail(path, "missing 'length'");
        v.length = Number(j, "length", path, v.length, 0.001, 30.0);
    }
    if (j.contains("pitch")) v.pitch = ParseSweep(j.at("pitch"), Join(path, "pitch"));
    if (j.contains("notes")) {
        const Json& notes = j.at("notes");
        // An empty list is an error, although RenderVoice takes an empty v.notes as no arpeggio;
        // leaving the key out is the way to ask for that.
        if (!notes.is_array() || notes.empty())
            Fail(Join(path, "notes"), "expected a list of semitone offsets");
        for (const Json& n : notes) {
            if (!n.is_number()) Fail(Join(path, "notes"), "expected a list of semitone offsets");
            // Offsets may be negative or fractional, so -0.5 lowers the note by a quarter tone.
            v.notes.push_back(n.get<double>());
        }
    }
    v.noteLength = Number(j, "noteLength", path, v.noteLength, 0.005, 10.0);
    v.glide = Number(j, "glide", path, v.glide, 0.0, 10.0);
    if (j.contains("vibrato")) {
        const Json& o = j.at("vibrato");
        const std::string p = Join(path, "vibrato");
        CheckKeys(o, p, {"rate", "depth", "delay"});
        // The values are positional and must follow the field order of Vibrato. With no rate given
        // it is 0, which RenderVoice treats as no vibrato.
        v.vibrato = Vibrato{Number(o, "rate", p, 0.0, 0.0, 100.0), Number(o, "depth", p, 0.0, 0.0, 48.0),
                            Number(o, "delay", p, 0.0, 0.0, 30.0)};
    }
    if (j.contains("tremolo")) {
        const Json& o = j.at("tremolo");
        const std::string p = Join(path, "tremolo");
        CheckKeys(o, p, {"rate", "depth"});
        v.tremolo = Tremolo{Number(o, "rate", p, 0.0, 0.0, 100.0), Number(o, "depth", p, 0.0, 0.0, 1.0)};
    }
    if (j.contains("fm")) {
        const Json& o = j.at("fm");
        const std::string p = Join(path, "fm");
        CheckKeys(o, p, {"ratio", "index", "decay"});
        // Depends on v.wave, so the wave has to be parsed before this block.
        if (v.wave != Wave::sine) Fail(p, "frequency modulation needs a sine wave");
        // Unlike vibrato, an empty "fm" object does switch the effect on, with ratio 1 and index
        // 1. A decay of 0 makes RenderVoice hold the index constant.
        v.fm = FmParams{Number(o, "ratio", p, 1.0, 0.01, 32.0), Number(o, "index", p, 1.0, 0.0, 50.0),
                        Number(o, "decay", p, 0.0, 0.0, 30.0)};
    }
    if (j.contains("filter")) v.filter = ParseFilter(j.at("filter"), Join(path, "filter"));
    if (j.contains("envelope")) v.envelope = ParseEnvelope(j.at("envelope"), Join(path, "envelope"));
    if (j.contains("unison")) {
        const Json& o = j.at("unison");
        const std::string p = Join(path, "unison");
        CheckKeys(o, p, {"count", "detune"});
        // With a count of 1 the detune has no effect, since RenderVoice gives a lone oscillator a
        // spread of 0.
        v.unison = Unison{Integer(o, "count", p, 1, 1, 16), Number(o, "detune", p, 0.0, 0.0, 12.0)};
    }
    if (j.contains("repeat")) {
        const Json& o = j.at("repeat");
        const std::string p = Join(path, "repeat");
        CheckKeys(o, p,
                  {"count", "interval", "jitter", "pitchStep", "pitchJitter", "gainJitter", "gainStep"});
        Repeat& r = v.repeat;
        r.count = Integer(o, "count", p, 1, 1, 64);
        r.interval = Number(o, "interval", p, r.interval, 0.0, 10.0);
        r.jitter = Number(o, "jitter", p, r.jitter, 0.0, 10.0);
        r.pitchStep = Number(o, "pitchStep", p, r.pitchStep, -24.0, 24.0);
        r.pitchJitter = Number(o, "pitchJitter", p, r.pitchJitter, 0.0, 24.0);
        r.gainJitter = Number(o, "gainJitter", p, r.gainJitter, 0.0, 1.0);
        r.gainStep = Number(o, "gainStep", p, r.gainStep, 0.0, 2.0);
    }
    v.gain = Number(j, "gain", path, v.gain, 0.0, 4.0);
    v.drive = Number(j, "drive", path, v.drive, 0.0, 10.0);
    v.pan = Number(j, "pan", path, v.pan, -1.0, 1.0);
    // The limit of 2^30 fits an int and the lower bound is 0, so the cast keeps the value. A voice
    // without a seed gets 1, not a random one, which keeps the output repeatable.
    v.seed = static_cast<uint32_t>(Integer(j, "seed", path, 1, 0, 1 << 30));
    return v;
}

// Shared by effects and music. Feedback ends at 0.9, below the gain of 1 at which a feedback loop
// no longer dies away.
EchoParams ParseEcho(const Json& j, const std::string& path) {
    CheckKeys(j, path, {"delay", "feedback", "mix", "damping"});
    EchoParams e;
    e.delay = Number(j, "delay", path, e.delay, 0.001, 2.0);
    e.feedback = Number(j, "feedback", path, e.feedback, 0.0, 0.9);
    e.mix = Number(j, "mix", path, e.mix, 0.0, 1.0);
    e.damping = Number(j, "damping", path, e.damping, 100.0, 20000.0);
    return e;
}

EffectParams ParseEffect(const Json& j) {
    // "kind" has already been read by ParseSound but must be listed, or each effect file would be
    // refused.
    CheckKeys(j, "", {"kind", "peak", "echo", "voices"});
    EffectParams e;
    e.peak = Number(j, "peak", "", e.peak, 0.05, 1.0);
    if (j.contains("echo")) e.echo = ParseEcho(j.at("echo"), "echo");
    // The order of the tests matters: at() throws the library's own exception for a missing key,
    // and that would lose the message below.
    if (!j.contains("voices") || !j.at("voices").is_array() || j.at("voices").empty()) {
        Fail("voices", "expected a list of at least one voice");
    }
    const Json& voices = j.at("voices");
    for (size_t i = 0; i < voices.size(); ++i) {
        e.voices.push_back(ParseVoice(voices[i], "voices[" + std::to_string(i) + "]", false));
    }
    return e;
}

// Resolves pattern names while reading: each track receives its own flat list of notes, and the
// patterns themselves are dropped on return. Instruments stay in the result and are referred to by
// name.
MusicParams ParseMusic(const Json& j) {
    CheckKeys(j, "",
              {"kind", "tempo", "stepsPerBeat", "beatsPerBar", "bars", "peak", "echo", "instruments",
               "patterns", "tracks"});
    MusicParams m;
    m.tempo = Number(j, "tempo", "", m.tempo, 40.0, 300.0);
    // These three numbers fix the step grid and must be set before StepsPerBar and TotalSteps are
    // called below.
    m.stepsPerBeat = Integer(j, "stepsPerBeat", "", m.stepsPerBeat, 1, 8);
    m.beatsPerBar = Integer(j, "beatsPerBar", "", m.beatsPerBar, 1, 12);
    m.bars = Integer(j, "bars", "", m.bars, 1, 64);
    m.peak = Number(j, "peak", "", m.peak, 0.05, 1.0);
    if (j.contains("echo")) m.echo = ParseEcho(j.at("echo"), "echo");

    if (!j.contains("instruments")) Fail("", "missing 'instruments'");
    RequireObject(j.at("instruments"), "instruments");
    for (const auto& [name, value] : j.at("instruments").items()) {
        const std::string path = "instruments." + name;
        Instrument instrument;
        instrument.voice = ParseVoice(value, path, true);
        // ParseVoice has already established that the value is an object, so it can be searched
        // directly.
        if (value.contains("bend")) {
            const Json& b = value.at("bend");
            const std::string p = Join(path, "bend");
            CheckKeys(b, p, {"from", "time"});
            instrument.bend = Number(b, "from", p, 0.0, -24.0, 24.0);
            instrument.bendTime = Number(b, "time", p, 0.05, 0.0, 10.0);
        }
        m.instruments.emplace(name, instrument);
    }

    if (!j.contains("patterns")) Fail("", "missing 'patterns'");
    RequireObject(j.at("patterns"), "patterns");
    std::map<std::string, Pattern> patterns;
    for (const auto& [name, value] : j.at("patterns").items()) {
        const std::string path = "patterns." + name;
        if (!value.is_string()) Fail(path, "expected a text of steps");
        Pattern pattern;
        std::string error;
        // The pattern parser reports only what is wrong; Fail adds which pattern it was.
        if (!ParsePattern(value.get<std::string>(), m.StepsPerBar(), pattern, error)) Fail(path, error);
        patterns.emplace(name, std::move(pattern));
    }

    if (!j.contains("tracks") || !j.at("tracks").is_array() || j.at("tracks").empty()) {
        Fail("tracks", "expected a list of at least one track");
    }
    const Json& tracks = j.at("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string path = "tracks[" + std::to_string(i) + "]";
        const Json& t = tracks[i];
        CheckKeys(t, path, {"instrument", "gain", "echo", "sequence"});
        Track track;
        track.instrument = String(t, "instrument", path);
        // Catches a misspelt instrument while the track's place in the file is still known.
        if (!m.instruments.contains(track.instrument)) Fail(path, "no instrument '" + track.instrument + "'");
        track.gain = Number(t, "gain", path, 1.0, 0.0, 4.0);
        track.echo = Number(t, "echo", path, 0.0, 0.0, 1.0);
        if (!t.contains("sequence") || !t.at("sequence").is_array())
            Fail(path, "expected a 'sequence' of pattern names");
        // Running start of the next pattern within the loop. After a first pattern of 16 steps, a
        // note at step 4 of the second lands on step 20.
        int step = 0;
        for (const Json& name : t.at("sequence")) {
            // The type test comes first because get<std::string>() throws on anything else, and
            // that message would lack the path.
            if (!name.is_string() || !patterns.contains(name.get<std::string>())) {
                Fail(Join(path, "sequence"), "no pattern " + name.dump());
            }
            const Pattern& p = patterns.at(name.get<std::string>());
            // Copies each note, since the shift must not reach the stored pattern, which other
            // places in the sequence may use again.
            for (NoteEvent note : p.notes) {
                note.step += step;
                track.notes.push_back(note);
            }
            step += p.steps;
        }
        // A track has to fill the loop exactly, silence included: two patterns of 16 steps in a
        // loop of 64 fail with "covers 32 steps, the loop has 64".
        if (step != m.TotalSteps()) {
            Fail(Join(path, "sequence"),
                 "covers " + std::to_string(step) + " steps, the loop has " + std::to_string(m.TotalSteps()));
        }
        m.tracks.push_back(std::move(track));
    }
    return m;
}

}  // namespace

// On failure returns nullopt with the message in error; on success error is left untouched.
std::optional<SoundParams> ParseSound(const std::string& text, std::string& error) {
    try {
        // The arguments after the text mean no callback, throw on bad syntax, and ignore comments.
        const Json j = Json::parse(text, nullptr, true, true);
        RequireObject(j, "");
        const std::string kind = String(j, "kind", "");
        if (kind == "effect") return SoundParams{ParseEffect(j)};
        if (kind == "music") return SoundParams{ParseMusic(j)};
        Fail("kind", "expected \"effect\" or \"music\"");
    } catch (const ParseError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors from Json::parse end up here, with the library's own wording for the
        // position.
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace tb::sfx
