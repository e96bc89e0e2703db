/*
 * Registers CallProbe so that JSON scenes can create it by name.
 */
#include "tests/ui/UIFixture.h"

namespace tb::testing {
TB_COMPONENT(CallProbe)
}
