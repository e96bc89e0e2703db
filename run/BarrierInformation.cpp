/*
 * Holds the contact settings as described fields and fills in one default: Awake points
 * parentBarrier at its own object when none was set, so whoever clears the obstacle finds
 * something to hide.
 */
#include "run/BarrierInformation.h"

namespace tb {

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = Handle<GameObject>(gameObject());
}

void BarrierInformation::Describe(TypeDescriber<BarrierInformation>& d) {
    using B = BarrierInformation;
    d.Field("supportSkis", &B::supportSkis)
        .Field("typeBarrier", &B::typeBarrier)
        .Field("typeFalling", &B::typeFalling)
        .Field("isWallLeft", &B::isWallLeft)
        .Field("isWallRight", &B::isWallRight)
        .Field("neverDestroy", &B::neverDestroy)
        .Field("parentBarrier", &B::parentBarrier);
}

TB_COMPONENT(BarrierInformation)

}  // namespace tb
