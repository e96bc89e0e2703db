#pragma once
// JPEG pictures that travel between players (avatars, live views): encoding a texture, and a
// strict decoder for bytes a peer sent. The decoder reads the header first and refuses a picture
// over the byte or side limits before any pixel is decoded, so a small message that claims a huge
// picture costs nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb {

class Texture;

namespace Jpeg {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top down
};

struct Limits {
    size_t maxBytes = 64 * 1024;
    int maxSide = 512;
};

// RGBA rows from the top down; quality 1..100. Empty with `error` set on failure.
std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, int quality, std::string& error);
// The texture scaled to width x height (nearest pixel), as JPEG.
std::vector<uint8_t> EncodeTexture(const Texture& texture, int width, int height, int quality,
                                   std::string& error);
std::optional<Picture> Decode(const uint8_t* data, size_t size, const Limits& limits, std::string& error);
// Replaces the texture's picture (and size) with decoded bytes; false with `error`, picture kept.
bool LoadInto(Texture& texture, const uint8_t* data, size_t size, const Limits& limits, std::string& error);

}  // namespace Jpeg
}  // namespace tb
