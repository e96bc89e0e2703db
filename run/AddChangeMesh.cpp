/*
 * Instantiates the referenced template for this component's own object on waking, and does nothing
 * when the handle is empty.
 */
#include "run/AddChangeMesh.h"

#include "platform/engine/Engine.h"

namespace tb {

void AddChangeMesh::Awake() {
    if (const GameObject* model = objectCheck.Get()) engine().Instantiate(*model, gameObject());
}

void AddChangeMesh::Describe(TypeDescriber<AddChangeMesh>& d) {
    d.Field("objectCheck", &AddChangeMesh::objectCheck);
}

TB_COMPONENT(AddChangeMesh)

}  // namespace tb
