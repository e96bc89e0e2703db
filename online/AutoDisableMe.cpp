/*
 * Checks the watched image on each fixed step and deactivates its own object once a picture is
 * there.
 */
#include "online/AutoDisableMe.h"

namespace tb {

void AutoDisableMe::FixedUpdate() {
    if (imageCheck && imageCheck->sprite.hasPicture()) gameObject()->SetActive(false);
}

void AutoDisableMe::Describe(TypeDescriber<AutoDisableMe>& d) {
    d.Field("imageCheck", &AutoDisableMe::imageCheck);
}

TB_COMPONENT(AutoDisableMe)

}  // namespace tb
