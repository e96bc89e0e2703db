/*
 * Looks up Modules::codeSkisUse in listHoverboard on each enable and copies the matching record's
 * mesh and material to the parent's renderer.
 */
#include "progression/ChangeMeshHoverboard.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "state/Modules.h"

namespace tb {

void ChangeMeshHoverboard::OnEnable() {
    GameObject* parent = gameObject()->parent();
    auto* renderer = parent ? parent->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The first record with the code wins; a missing parent, renderer or record changes nothing.
    auto it = std::find_if(listHoverboard.begin(), listHoverboard.end(),
                           [](const SetupMeshHoverboard& r) { return r.id == Modules::codeSkisUse; });
    if (it == listHoverboard.end()) return;
    renderer->mesh = it->mesh;
    renderer->material = it->material;
}

void ChangeMeshHoverboard::Describe(TypeDescriber<ChangeMeshHoverboard>& d) {
    d.Field("listHoverboard", &ChangeMeshHoverboard::listHoverboard);
}

TB_COMPONENT(ChangeMeshHoverboard)

}  // namespace tb
