/*
 * Returns the secret stored in a given folder, or makes a new one and tries to store it. Obtain
 * accepts the first line of the file only if LooksLikeSecret approves its form; otherwise Fresh
 * draws random bytes and Keep writes them. A failure to write is logged but does not stop the
 * caller from getting the new secret.
 */
#include "platform/prefs/InstallSecret.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace tb {
namespace {

// Each byte becomes two characters, so the text is 2 * 32 = 64 long.
constexpr size_t kBytes = 32;

bool LooksLikeSecret(const std::string& text) {
    if (text.size() != 2 * kBytes) return false;
    for (char c : text) {
        // Capital letters are refused as well, since Fresh writes only lowercase digits.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string Fresh() {
    std::array<unsigned char, kBytes> bytes{};
    // RAND_bytes returns 1 on success. Any other result gives an empty string, which Obtain does
    // not write to the file.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        Log::Error("InstallSecret: the system's random source failed; no secret is sent");
        return "";
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Written aside with owner-only rights and renamed, so no moment shows half a secret or a file
// others may read.
bool Keep(const std::filesystem::path& target, const std::string& secret) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("InstallSecret: cannot write " + temporary.string() + ": " + std::strerror(errno));
        return false;
    }
    const std::string line = secret + "\n";
    // The mode given to open counts only when the file is created, so fchmod also covers a
    // temporary file left from before. The fsync puts the contents on the disk before the rename
    // gives them the final name.
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    // When the write failed, ec stays clear, and the message below then says so instead of naming
    // a rename error.
    if (written) std::filesystem::rename(temporary, target, ec);
    if (!written || ec) {
        Log::Error("InstallSecret: cannot keep " + target.string() +
                   (ec ? ": " + ec.message() : std::string(": write failed")));
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

std::string InstallSecret::Obtain(const std::string& directory) {
    if (directory.empty()) {
        Log::Warning("InstallSecret: no folder to keep the secret in; this one lasts until the game quits");
        return Fresh();
    }
    const std::filesystem::path target = std::filesystem::path(directory) / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        std::ifstream in(target, std::ios::binary);
        std::string text;
        // Reads up to the newline that Keep adds, which is not part of the secret.
        std::getline(in, text);
        if (LooksLikeSecret(text)) return text;
        Log::Error("InstallSecret: " + target.string() + " is damaged; a new secret is made");
    }
    std::string secret = Fresh();
    // The result of Keep is not needed: the secret is returned either way, and the next call makes
    // another if no file was stored.
    if (!secret.empty()) Keep(target, secret);
    return secret;
}

}  // namespace tb
