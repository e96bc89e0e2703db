#pragma once
// A one-shot sound effect: its voices mixed, echoed and mastered into one mono channel.

#include <vector>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

std::vector<float> RenderEffect(const EffectParams& effect);

// The voices with every `repeat` written out as separate voices.
std::vector<VoiceParams> ExpandRepeats(const std::vector<VoiceParams>& voices);

}  // namespace tb::sfx
