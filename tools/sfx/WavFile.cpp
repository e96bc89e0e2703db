/*
 * Builds a whole WAV image in memory, header first and then the samples, and puts it on disk
 * through a temporary file and a rename. Channel count and lengths are checked before anything is
 * written, since the header sizes derive from them.
 */
#include "tools/sfx/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "tools/sfx/SoundParams.h"

namespace tb::sfx {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<std::vector<float>>& channels, std::string& error) {
    if (channels.empty() || channels.size() > 2) {
        error = "a clip has one or two channels";
        return false;
    }
    const size_t frames = channels[0].size();
    for (const auto& c : channels) {
        if (c.size() != frames) {
            error = "channels of different lengths";
            return false;
        }
    }
    const auto count = static_cast<uint16_t>(channels.size());
    // Two bytes per sample: 100 stereo frames take 400.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * count * 2);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not the full header of 44.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, count);
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * count * 2);
    Put16(bytes, static_cast<uint16_t>(count * 2));
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (size_t i = 0; i < frames; ++i) {
        // Samples are interleaved by frame: left, right, left, right.
        for (const auto& c : channels) {
            // Without the clamp a sample above 1 would wrap round to the opposite sign.
            const double x = std::clamp(static_cast<double>(c[i]), -1.0, 1.0);
            Put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767.0))));
        }
    }

    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not reported by itself; opening the file below then fails.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            error = "cannot write " + temporary;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = "cannot rename " + temporary + " to " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace tb::sfx
