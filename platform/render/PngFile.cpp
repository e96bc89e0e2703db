/*
 * Writes an RGBA picture to a PNG file, turning its rows over first, and returns false with a
 * message on failure.
 */
#include "platform/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace tb::PngFile {

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error) {
    size_t row = static_cast<size_t>(std::max(width, 0)) * 4;
    // Checked before copying, as a buffer that is too short would be read past its end. Extra
    // bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 takes input row 2.
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tb::PngFile
