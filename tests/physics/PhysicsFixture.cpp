/*
 * Holds the contact log shared by the tests and registers the helper components.
 */
#include "tests/physics/PhysicsFixture.h"

namespace tb::testing {

std::vector<std::string>& ContactLog() {
    static std::vector<std::string> log;
    return log;
}

TB_COMPONENT(ContactRecorder)
TB_COMPONENT(StepMover)

}  // namespace tb::testing
