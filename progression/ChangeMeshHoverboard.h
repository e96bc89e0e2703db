#pragma once
// Dresses the board a hero carries on its back in the look of the selected hoverboard, each time
// the board appears: the parent object's mesh renderer takes the mesh and material of the record
// for Modules::codeSkisUse. Without a record for that code the board keeps the look it has.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "progression/SetupMeshHoverboard.h"

namespace tb {

class ChangeMeshHoverboard : public Component {
public:
    std::vector<SetupMeshHoverboard> listHoverboard;

    void OnEnable() override;

    static void Describe(TypeDescriber<ChangeMeshHoverboard>& d);
};

}  // namespace tb
