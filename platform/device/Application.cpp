/*
 * Keeps one process-wide atomic flag; the exchange in Quit returns the old value, so repeated
 * requests log a single line until the flag is cleared.
 */
#include "platform/device/Application.h"

#include <atomic>

#include "platform/core/Log.h"

namespace tb::Application {
namespace {

std::atomic<bool>& Requested() {
    static std::atomic<bool> requested{false};
    return requested;
}

}  // namespace

void Quit() {
    if (!Requested().exchange(true)) Log::Info("Application: quit requested; ending after this frame");
}

bool quitRequested() { return Requested().load(); }

void ClearQuitRequest() { Requested() = false; }

}  // namespace tb::Application
