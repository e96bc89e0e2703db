#pragma once
// Draws a mesh with a material at its object's place, on its object's layer. Disable the component
// to hide the mesh and keep the object.

#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Component.h"

namespace tb {

class MeshRenderer final : public Component {
public:
    MeshRef mesh;
    MaterialRef material;  // shared: changing it changes every renderer that uses it

    // A private copy of the material, made on first use, for changes to this renderer alone.
    Material& InstanceMaterial();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<MeshRenderer>& d);

private:
    bool instanced_ = false;
};

}  // namespace tb
