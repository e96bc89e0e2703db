#pragma once
// Opening a web address in the system's browser (or the store application the system hands it
// to). Only http and https addresses are opened. Without a desktop to open it on (headless and
// offscreen runs, tests) the address is only logged, unless a handler is installed.

#include <functional>
#include <string>

namespace tb::OpenAddress {

// Returns whether the address was handed on.
bool Open(const std::string& address);

// Replaces what opening does (tests, the automation); an empty handler restores the system's.
void SetHandler(std::function<bool(const std::string& address)> handler);

// Whether the address is one this call opens: http:// or https:// followed by a host.
bool IsWebAddress(const std::string& address);

}  // namespace tb::OpenAddress
