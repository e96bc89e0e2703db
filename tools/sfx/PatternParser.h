#pragma once
// The step notation of music patterns: one token per step, separated by spaces.
//   C#4  a note (suffix ! accented, ? soft)      C4+E4+G4  a chord
//   x X  a hit at the instrument's own pitch (X accented)
//   -    holds the note before for one more step  .  a rest      |  a bar line (checked)

#include <string>
#include <vector>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

struct Pattern {
    int steps = 0;
    std::vector<NoteEvent> notes;
};

// Returns false with `error` set on an unknown token, a hold with no note before it, a bar of the
// wrong length, or a pattern that is not a whole number of bars.
bool ParsePattern(const std::string& text, int stepsPerBar, Pattern& out, std::string& error);

}  // namespace tb::sfx
