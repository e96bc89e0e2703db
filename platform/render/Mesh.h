#pragma once
// Triangle meshes as the renderer draws them. Front faces wind so that cross(b - a, c - a) points
// out of the surface (clockwise when seen from outside in the left-handed world). A mesh is
// immutable once shared; components hold it through MeshRef.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/UniqueId.h"

namespace tb {

struct Vertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    Vec2 uv;
    std::array<uint8_t, 4> color{255, 255, 255, 255};
};

struct MeshBounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    MeshBounds bounds;

    uint64_t uid() const { return uid_.value(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void RecalculateBounds();
    // Appends another mesh, its vertices moved by `offset`, tinted by `color`.
    void Append(const Mesh& other, Vec3 offset = {}, std::array<uint8_t, 4> color = {255, 255, 255, 255});

private:
    UniqueId uid_;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace tb
