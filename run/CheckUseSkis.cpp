/*
 * Sets the back board's visibility anew each physics step from the bone's child count and the
 * boards left; without a bone it is hidden.
 */
#include "run/CheckUseSkis.h"

#include "state/Modules.h"

namespace tb {

void CheckUseSkis::FixedUpdate() {
    GameObject* mesh = meshShowSkis.Get();
    if (!mesh) return;
    const GameObject* bone = boneControllSkis.Get();
    mesh->SetActive(bone && bone->childCount() == 0 && Modules::totalSkis > 0);
}

void CheckUseSkis::Describe(TypeDescriber<CheckUseSkis>& d) {
    d.Field("boneControllSkis", &CheckUseSkis::boneControllSkis)
        .Field("meshShowSkis", &CheckUseSkis::meshShowSkis);
}

TB_COMPONENT(CheckUseSkis)

}  // namespace tb
