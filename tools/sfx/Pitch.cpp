/*
 * Converts a note name to equal-tempered frequency by way of its MIDI number.
 */
#include "tools/sfx/Pitch.h"

#include <charconv>

namespace tb::sfx {

std::optional<double> NoteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones of each letter above C.
    static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetter[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    int octave = 0;
    const char* begin = name.data() + i;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, octave);
    // The number must reach the end of the name, so "C4x" is refused.
    if (ec != std::errc() || ptr != end || begin == end || octave < -1 || octave > 9) return std::nullopt;
    // A4 gives 5 * 12 + 9 = 69, hence 440 Hz. Cb4 has semitone -1 and gives 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * Semitones(midi - 69);
}

}  // namespace tb::sfx
