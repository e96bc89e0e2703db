#pragma once
// Values from saved data or the network go into log lines cut to a readable length, so that one
// hostile value cannot fill the log.

#include <string>
#include <string_view>

namespace tb {

inline std::string ClipForLog(std::string_view value, size_t max = 40) {
    if (value.size() <= max) return std::string(value);
    return std::string(value.substr(0, max)) + "… (" + std::to_string(value.size()) + " bytes)";
}

}  // namespace tb
