#pragma once
// Writes pictures as PNG files: screenshots and test images.

#include <cstdint>
#include <string>
#include <vector>

namespace tb::PngFile {

// `rgba` holds rows from the bottom up, as GL reads them; the file gets them top down.
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error);

}  // namespace tb::PngFile
