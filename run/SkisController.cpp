/*
 * Registers the hoverboard's catalogue fields by name; the component only holds data and has no
 * per-step behaviour.
 */
#include "run/SkisController.h"

namespace tb {

void SkisController::Describe(TypeDescriber<SkisController>& d) {
    using S = SkisController;
    d.Field("idSkis", &S::idSkis)
        .Field("costSkis", &S::costSkis)
        .Field("noteSkis", &S::noteSkis)
        .Field("iconSale", &S::iconSale);
}

TB_COMPONENT(SkisController)

}  // namespace tb
