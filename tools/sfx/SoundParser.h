#pragma once
// Reads a sound parameter file (JSON, comments allowed). Unknown keys, wrong types and values
// out of range are errors naming the place ("voices[1].filter: unknown key 'cutof'"), so a typo
// in a parameter file fails the build instead of quietly changing a sound.

#include <optional>
#include <string>
#include <variant>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

using SoundParams = std::variant<EffectParams, MusicParams>;

std::optional<SoundParams> ParseSound(const std::string& text, std::string& error);

}  // namespace tb::sfx
