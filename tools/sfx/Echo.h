#pragma once
// A feedback echo with a darkening low-pass in the loop.

#include <vector>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

// Seconds until the echo has died away below -60 dB (0 without echo), capped at 4 s.
double EchoTail(const EchoParams& echo);

// Adds the echo to one channel, or with `keepDry` false replaces the channel by its echo alone
// (for a send bus). A one-shot sound must already have room for EchoTail() at its end. A loop is
// treated as repeating for ever: the echo of its end comes back at its start, so the seam stays
// as smooth as the rest.
void ApplyEcho(std::vector<float>& channel, const EchoParams& echo, bool looped, bool keepDry = true);

}  // namespace tb::sfx
