/*
 * Registers the probe component so that the fixture's scene can name it.
 */
#include "tests/camera/CameraFixture.h"

namespace tb::testing {
TB_COMPONENT(RunStartProbe)
}  // namespace tb::testing
