#pragma once
// A music loop: every track's notes played by its instrument, panned into stereo.
//
// The loop is exactly TotalSteps() steps of a whole number of samples each, and whatever rings
// past its end (releases, echoes) is folded back onto its start, so the file repeats without a
// seam: the jump from its last sample to its first is like any other.

#include <vector>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

// Samples in one step at the file's tempo (rounded: the loop must be a whole number of samples).
size_t StepSamples(const MusicParams& music);

// Two channels, left and right, each TotalSteps() × StepSamples() long.
std::vector<std::vector<float>> RenderMusic(const MusicParams& music);

}  // namespace tb::sfx
