#include "platform/core/Invariant.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace tb::Invariant {
namespace {
#ifdef NDEBUG
constexpr Mode kDefault = Mode::log;
#else
constexpr Mode kDefault = Mode::stop;
#endif
std::atomic<Mode> g_mode{kDefault};
// A site has reported when its reportedIn equals this; ReportAgain moves it on.
std::atomic<unsigned> g_epoch{1};
}  // namespace

Mode CurrentMode() { return g_mode.load(); }
void SetMode(Mode mode) { g_mode.store(mode); }
Mode DefaultMode() { return kDefault; }
void ReportAgain() { g_epoch.fetch_add(1); }

void Broken(Site& site, std::string_view message) {
    const std::string line = "engine rule broken: " + std::string(message);
    if (g_mode.load() == Mode::stop) {
        // Straight to stderr: tests silence the log, and this is the last line the program writes.
        std::fprintf(stderr, "error: %s\n", line.c_str());
        std::fflush(stderr);
        std::abort();
    }
    const unsigned epoch = g_epoch.load();
    if (site.reportedIn.exchange(epoch) == epoch) return;
    Log::Error(line);
}

}  // namespace tb::Invariant
