/*
 * Yields a 32-digit hexadecimal identifier from the first source that works: the machine id, a
 * file kept earlier, or fresh random bytes. Obtain walks through these in order, and the kept file
 * is not read while the machine id is usable. Text from either file passes through ParseId, and
 * what leaves goes through ToHex, so stray whitespace or capital letters in a file do not change
 * the result. A derived or generated identifier also gets its version bits from MakeVersion4.
 */
#include "platform/prefs/DeviceIdentifier.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Log.h"

namespace tb {
namespace {

using Id128 = std::array<uint8_t, 16>;

// Trundlebolt's own application id: the message of the HMAC, never to change, or every saved
// value turns unreadable.
constexpr Id128 kApplicationId = {0x6a, 0xc8, 0xd8, 0x4d, 0xba, 0xbd, 0x4e, 0xd6,
                                  0xac, 0x1b, 0xb0, 0x82, 0x38, 0xf3, 0xcd, 0x39};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // A negative result marks a character that is no hexadecimal digit; ParseId tests for it
    // before combining two digits.
    return -1;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace has no first character to keep, and without this return the
    // substring would start out of range.
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// 32 hexadecimal characters, not all zero (systemd's "no id").
std::optional<Id128> ParseId(const std::string& text) {
    std::string t = Trim(text);
    if (t.size() != 32) return std::nullopt;
    Id128 id{};
    bool any = false;
    for (size_t i = 0; i < 16; ++i) {
        // Two characters make one byte: "a7" gives 10 and 7, and 10 << 4 | 7 is 167.
        int hi = HexValue(t[2 * i]);
        int lo = HexValue(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        id[i] = static_cast<uint8_t>(hi << 4 | lo);
        any = any || id[i] != 0;
    }
    if (!any) return std::nullopt;
    return id;
}

std::string ToHex(const Id128& id) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : id) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The variant and version bits of a random (version 4) UUID, as systemd sets them.
void MakeVersion4(Id128& id) {
    // Keeps the low half of the byte and sets the high half to 4: 0xAB becomes 0x4B, so the 13th
    // digit of the text is always 4.
    id[6] = static_cast<uint8_t>((id[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF, so the 17th digit is
    // 8, 9, a or b.
    id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80);
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened gives nothing; an empty one gives an empty text, which
    // ParseId then refuses.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GenerateAndKeep(const std::string& directory) {
    std::random_device device;
    Id128 id{};
    for (size_t i = 0; i < id.size(); i += 4) {
        uint32_t word = device();
        // Spreads each 32-bit word over four bytes, lowest first: 0x11223344 is stored as 44 33 22
        // 11.
        for (size_t k = 0; k < 4; ++k) id[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    MakeVersion4(id);
    std::string text = ToHex(id);

    // Written aside and renamed, so a crash never leaves half an identifier behind.
    std::filesystem::path target = std::filesystem::path(directory) / DeviceIdentifier::kFallbackFileName;
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << "\n";
        out.flush();
        if (!out) {
            Log::Error("DeviceIdentifier: cannot write " + temporary.string() +
                       "; the identifier will change at the next launch");
            // The identifier is returned although it was not kept, so this run still has one.
            return text;
        }
    }
    std::error_code ec;
    // Both names lie in the same directory, so the rename replaces a damaged older file in one
    // step.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        Log::Error("DeviceIdentifier: cannot keep " + target.string() + ": " + ec.message() +
                   "; the identifier will change at the next launch");
    }
    return text;
}

}  // namespace

std::optional<std::string> DeviceIdentifier::FromMachineId(const std::string& machineIdText) {
    std::optional<Id128> machine = ParseId(machineIdText);
    if (!machine) return std::nullopt;
    unsigned char digest[32];
    size_t digestLength = 0;
    // The machine id is the key and the application id the message. The parsed bytes are used, not
    // the text.
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, machine->data(), machine->size(),
                   kApplicationId.data(), kApplicationId.size(), digest, sizeof digest, &digestLength) ||
        digestLength < 16) {
        Log::Error("DeviceIdentifier: HMAC-SHA256 failed");
        return std::nullopt;
    }
    Id128 id{};
    // Takes the first 16 of the digest's 32 bytes.
    for (size_t i = 0; i < id.size(); ++i) id[i] = digest[i];
    MakeVersion4(id);
    return ToHex(id);
}

std::string DeviceIdentifier::Obtain(const std::string& machineIdPath, const std::string& fallbackDirectory) {
    if (std::optional<std::string> text = ReadSmallFile(machineIdPath)) {
        // Reached only when the file could be read; a missing machine id file leads on to the kept
        // identifier without the warning below.
        if (std::optional<std::string> id = FromMachineId(*text)) return *id;
        Log::Warning("DeviceIdentifier: " + machineIdPath +
                     " holds no machine id; using the kept identifier");
    }
    std::filesystem::path kept = std::filesystem::path(fallbackDirectory) / kFallbackFileName;
    if (std::optional<std::string> text = ReadSmallFile(kept.string())) {
        if (std::optional<Id128> id = ParseId(*text)) return ToHex(*id);
        Log::Error("DeviceIdentifier: " + kept.string() + " is damaged; generating a new identifier");
    }
    return GenerateAndKeep(fallbackDirectory);
}

}  // namespace tb
