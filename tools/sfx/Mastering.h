#pragma once
// The last steps before a clip is written: no DC offset, silent edges for one-shot sounds, and
// a fixed peak level so that the clips sit together in the mix.

#include <vector>

namespace tb::sfx {

// Removes any constant offset. A one-shot sound gets a gentle high-pass that starts at rest;
// a loop loses its mean exactly, which keeps it periodic.
void RemoveDc(std::vector<float>& channel, bool looped);

// Drops the end of a one-shot sound once it stays below `threshold` (an echo's last whisper).
void TrimTail(std::vector<float>& channel, float threshold);

// Short fades at both ends of a one-shot sound so that it never starts or stops with a click.
void FadeEdges(std::vector<float>& channel, double fadeIn, double fadeOut);

// Scales all channels together so that the loudest sample reaches `peak`. Silence stays silent.
void NormalisePeak(std::vector<std::vector<float>>& channels, double peak);

}  // namespace tb::sfx
