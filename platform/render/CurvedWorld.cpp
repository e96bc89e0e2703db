/*
 * Computes how far the bend shifts a point at a given depth, and lists enabled controllers so that
 * Active can pick one for an engine.
 */
#include "platform/render/CurvedWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

Vec2 CurvedWorld::Offset(float depth) const {
    // Without the clamp, squaring would also bend points nearer than the bias. With xBend 2, xBias
    // 10 and depth 30, x moves 2 * 0.001 * 20² = 0.8.
    float dx = std::max(depth - xBias, 0.0f), dy = std::max(depth - yBias, 0.0f);
    return {xBend * kScale * dx * dx, yBend * kScale * dy * dy};
}
CurvedWorld* CurvedWorld::Active(const Engine& engine) { return ComponentList<CurvedWorld>::First(engine); }
void CurvedWorld::OnEnable() { ComponentList<CurvedWorld>::Add(this); }
void CurvedWorld::OnDisable() { ComponentList<CurvedWorld>::Remove(this); }
void CurvedWorld::Describe(TypeDescriber<CurvedWorld>& d) {
    d.Field("xBend", &CurvedWorld::xBend)
        .Field("yBend", &CurvedWorld::yBend)
        .Field("xBias", &CurvedWorld::xBias)
        .Field("yBias", &CurvedWorld::yBias);
}

TB_COMPONENT(CurvedWorld)

}  // namespace tb
