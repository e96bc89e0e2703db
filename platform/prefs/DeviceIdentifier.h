#pragma once
// The device's unique identifier: 32 lowercase hexadecimal characters, stable across launches.
//
// It is derived from the machine's identity the way systemd recommends for applications: an
// HMAC-SHA256 keyed with the machine id (/etc/machine-id) over this application's own id, cut to
// 128 bits and shaped as a version-4 UUID, so the raw machine id never leaves the machine and two
// applications on one machine see unrelated identifiers. A machine without a usable machine id
// gets a random identifier, generated once and kept in a file beside the preference store.

#include <optional>
#include <string>

namespace tb {

class DeviceIdentifier {
public:
    // The identifier for this machine; `fallbackDirectory` holds the generated one when the
    // machine id is missing or unreadable. Empty only when neither works (logged).
    static std::string Obtain(const std::string& machineIdPath, const std::string& fallbackDirectory);

    // The application-specific identifier for a machine id given as 32 hexadecimal characters;
    // nothing when the text is not a machine id.
    static std::optional<std::string> FromMachineId(const std::string& machineIdText);

    static constexpr const char* kFallbackFileName = "device-id";
};

}  // namespace tb
