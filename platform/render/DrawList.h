#pragma once
// What one camera draws this frame, built on the CPU before any GL call: the visible renderers
// (layer mask, frustum with the world's bend taken into account), sorted and grouped so that each
// run of the same mesh and material becomes one instanced draw call. Opaque batches go front to
// back by material; blended ones back to front.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Matrix.h"
#include "platform/render/Mesh.h"

namespace tb {

class Engine;
class Camera;

struct CameraView {
    Mat4 view, projection;
    Vec3 position;
    bool perspective = true;
    float tanHalfX = 1, tanHalfY = 1;     // perspective: slopes of the side planes
    float halfWidth = 1, halfHeight = 1;  // orthographic: half extents
    float nearPlane = 0.3f, farPlane = 1000;
    int cullingMask = -1;
    // The bend in effect for this view (zero when flat), as the shader applies it.
    float xBend = 0, yBend = 0, xBias = 0, yBias = 0;

    static CameraView For(const Engine& engine, const Camera& camera, float aspect);
    // How far the bend moves a point at view depth `depth`.
    Vec2 BendOffset(float depth) const;
    // Whether a world-space sphere can show in this view.
    bool SphereVisible(Vec3 worldCenter, float radius) const;
};

struct InstanceData {
    std::array<float, 16> model;
    std::array<float, 9> normal;
};

struct DrawBatch {
    const Mesh* mesh = nullptr;  // null: a range of the frame's particle vertices
    const Material* material = nullptr;
    uint32_t firstInstance = 0, instanceCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // particles only
    int queue = 2000;
};

struct DrawList {
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<Vertex> particleVertices;
    std::vector<uint32_t> particleIndices;
    int visibleRenderers = 0;
    int culledRenderers = 0;

    void Build(const Engine& engine, const CameraView& view);
};

}  // namespace tb
