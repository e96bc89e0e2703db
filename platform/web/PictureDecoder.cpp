/*
 * Turns a downloaded file into RGBA pixels by checking it in steps: signature, byte count, header
 * size, and the pixels last. Each refusal fills `error` and returns nothing.
 */
#include "platform/web/PictureDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

namespace tb::PictureDecoder {
namespace {

bool IsPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

}  // namespace

std::optional<WebPicture> Decode(const uint8_t* data, size_t size, std::string& error, int maxSide) {
    // stb also reads GIF, BMP, PSD and more; only the two formats the game asks for are let through.
    if (!data || (!IsPng(data, size) && !IsJpeg(data, size))) {
        error = "not a PNG or JPEG picture";
        return std::nullopt;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "picture too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // Reads the dimensions alone, so the side limit below applies before stb allocates pixels;
    // with 2048 a side those take at most 2048 * 2048 * 4 = 16,777,216 bytes.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = std::string("unreadable picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                std::to_string(maxSide) + "x" + std::to_string(maxSide);
        return std::nullopt;
    }
    // The 4 asks stb for RGBA whatever the file holds, so `channels` is the file's own count and
    // plays no part in the size below. The pointer frees stb's buffer on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = std::string("damaged picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    WebPicture picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return picture;
}

}  // namespace tb::PictureDecoder
