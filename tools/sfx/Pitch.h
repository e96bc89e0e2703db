#pragma once
// Note names as the parameter files write them: a letter, an optional # or b, an octave
// ("A4" is 440 Hz, "C#5", "Bb2").

#include <cmath>
#include <optional>
#include <string_view>

namespace tb::sfx {

std::optional<double> NoteFrequency(std::string_view name);

// The frequency ratio of an interval.
inline double Semitones(double semitones) { return std::exp2(semitones / 12.0); }

}  // namespace tb::sfx
