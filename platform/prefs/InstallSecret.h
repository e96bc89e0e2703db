#pragma once
// A secret of this installation: 64 hexadecimal characters from the system's random source,
// generated once and kept in a file of its own beside the preference store, readable by the user
// alone (mode 0600). A server that ties the device's records to it refuses anyone who only knows
// the device identifier, which is no secret. The value is never written to a log.

#include <string>

namespace tb {

class InstallSecret {
public:
    // The secret kept in `directory`, made and kept there when missing or damaged. When it cannot
    // be kept (no directory, a read-only folder) a fresh one is returned, with a log line; it lasts
    // as long as the caller keeps it.
    static std::string Obtain(const std::string& directory);

    static constexpr const char* kFileName = "install-secret";
};

}  // namespace tb
