#pragma once
// The data folder the servers share with the game: $XDG_DATA_HOME/trundlebolt, else
// ~/.local/share/trundlebolt, else .trundlebolt in the working folder. Header only, so that each
// server's own library can use it without linking another's.

#include <cstdlib>
#include <string>

namespace tb::server {

inline std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/trundlebolt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/trundlebolt";
    return ".trundlebolt";
}

}  // namespace tb::server
