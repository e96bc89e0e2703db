/*
 * Registers EventProbe, so that scene data can create it by type name.
 */
#include "tests/animation/AnimationFixture.h"

namespace tb::testing {
TB_COMPONENT(EventProbe)
}
