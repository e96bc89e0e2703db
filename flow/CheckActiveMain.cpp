/*
 * Passes this component's enabling and disabling on to the shared Modules::poolTerrains, and does
 * nothing while that is unset.
 */
#include "flow/CheckActiveMain.h"

#include "state/Modules.h"

namespace tb {

void CheckActiveMain::OnEnable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(false);
}

TB_COMPONENT(CheckActiveMain)

}  // namespace tb
