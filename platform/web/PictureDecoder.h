#pragma once
// Decodes downloaded PNG and JPEG pictures into RGBA pixels. The size is checked from the header
// before any pixel is decoded, so a small file that claims a huge picture costs nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/web/WebRequest.h"

namespace tb::PictureDecoder {

inline constexpr int kMaxSide = 2048;

// The picture, or nothing with `error` set: not PNG or JPEG, damaged, or wider or taller than maxSide.
std::optional<WebPicture> Decode(const uint8_t* data, size_t size, std::string& error,
                                 int maxSide = kMaxSide);

}  // namespace tb::PictureDecoder
