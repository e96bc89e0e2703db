/*
 * Keeps the one hook log that every probe appends to, created on first use.
 */
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}
}  // namespace tb::testing

namespace tb::testing {
TB_COMPONENT(HookProbe)
}
