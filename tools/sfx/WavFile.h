#pragma once
// 16-bit PCM WAV output at 44.1 kHz, one plane per channel.

#include <string>
#include <vector>

namespace tb::sfx {

// Writes beside `path` first and renames at the end, so that a failed run never leaves a half
// written clip that a later build would take as up to date. Returns false with `error` set.
bool WriteWav(const std::string& path, const std::vector<std::vector<float>>& channels, std::string& error);

}  // namespace tb::sfx
