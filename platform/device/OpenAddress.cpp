/*
 * Checks an address and passes it to an installed handler or, without one, to SDL. The check comes
 * first in both cases, so a handler sees only addresses that passed it. The handler lives in a
 * function-local static, shared by the whole process.
 */
#include "platform/device/OpenAddress.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/Log.h"

namespace tb::OpenAddress {
namespace {

std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

// The offscreen and dummy drivers count as video to SDL but have no screen, so an initialised
// video subsystem alone is not enough.
bool HasDesktop() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

bool OpenOnSystem(const std::string& address) {
    if (!HasDesktop()) {
        Log::Info("OpenAddress: no desktop to open " + address + " on");
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Error("OpenAddress: the system could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t host = 0;
    if (lower.starts_with("https://"))
        host = 8;
    else if (lower.starts_with("http://"))
        host = 7;
    else
        return false;
    if (address.size() <= host || address[host] == '/') return false;
    // Control characters and spaces have no place in an address and could split a command line.
    return std::none_of(address.begin(), address.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Error("OpenAddress: not a web address, not opened: " + address);
        return false;
    }
    if (Handler()) return Handler()(address);
    return OpenOnSystem(address);
}

void SetHandler(std::function<bool(const std::string& address)> handler) { Handler() = std::move(handler); }

}  // namespace tb::OpenAddress
