#pragma once
// Renders one voice (oscillators, pitch movement, filter, drive, envelope) into a mono buffer.

#include <vector>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

// length × sample rate samples, starting at the voice's own time 0 (its `start` is the caller's).
std::vector<float> RenderVoice(const VoiceParams& voice);

}  // namespace tb::sfx
