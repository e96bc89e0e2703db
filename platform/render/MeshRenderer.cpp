/*
 * Keeps enabled mesh renderers in the per-type component list, and gives a renderer its own
 * material the first time one is asked for.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

Material& MeshRenderer::InstanceMaterial() {
    // A null material needs a new copy even when the flag is set, or the return would dereference
    // null.
    if (!instanced_ || !material) {
        auto copy = std::make_shared<Material>(material ? *material : *MaterialLibrary::Default());
        copy->name += " (Instance)";
        material = std::move(copy);
        instanced_ = true;
    }
    return *material;
}
void MeshRenderer::OnEnable() { ComponentList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ComponentList<MeshRenderer>::Remove(this); }
void MeshRenderer::Describe(TypeDescriber<MeshRenderer>& d) {
    d.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

TB_COMPONENT(MeshRenderer)

}  // namespace tb
