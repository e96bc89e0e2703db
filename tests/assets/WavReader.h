/*
 * Turns a WAV file, read whole into a string, into one float vector per channel. ReadWav walks the
 * chunk list, takes the layout from the format chunk and returns at the first data chunk that
 * follows a usable one. Le assembles every number from single bytes, so the host's byte order does
 * not matter.
 */
#pragma once
// Reads the generated clips back for the asset tests: 16-bit PCM WAV, one plane per channel.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tb::testing {

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::vector<float>> samples;  // per channel, -1 .. 1

    size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

// Little-endian read of up to 4 bytes: 34 12 gives 0x1234. The uint8_t cast stops bytes from 0x80
// up from being sign-extended. The caller must make sure the range lies inside `b`.
inline uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return v;
}

// Nothing when the file is missing or not a 16-bit PCM WAV.
inline std::optional<Wav> ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Wav wav;
    size_t at = 12;
    bool format = false;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file has is refused here, which keeps the later
        // Le calls in bounds.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            // Format tag 1 is PCM; 16 bytes reach just past the bit depth at offset 14.
            if (size < 16 || Le(b, body, 2) != 1) return std::nullopt;
            wav.channels = static_cast<int>(Le(b, body + 2, 2));
            wav.rate = static_cast<int>(Le(b, body + 4, 4));
            wav.bits = static_cast<int>(Le(b, body + 14, 2));
            format = wav.bits == 16 && wav.channels >= 1;
        } else if (id == "data" && format) {
            const size_t frames = size / (2 * static_cast<size_t>(wav.channels));
            wav.samples.assign(static_cast<size_t>(wav.channels), std::vector<float>(frames));
            for (size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < wav.channels; ++c) {
                    // Samples are interleaved by frame. The int16_t cast restores the sign, so
                    // 0xFFFF becomes -1.
                    const auto raw = static_cast<int16_t>(Le(b, body + 2 * (f * wav.channels + c), 2));
                    wav.samples[static_cast<size_t>(c)][f] = static_cast<float>(raw) / 32768.0f;
                }
            }
            return wav;
        }
        // RIFF pads chunks of odd size with one byte that the size does not count.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace tb::testing
