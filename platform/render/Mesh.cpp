/*
 * Keeps a mesh's box in step with its vertices and merges one mesh into another, rescanning the
 * box after each merge.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace tb {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    bounds = {lo, hi};
}

void Mesh::Append(const Mesh& other, Vec3 offset, std::array<uint8_t, 4> color) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (Vertex v : other.vertices) {
        v.position += offset;
        // White changes nothing, as 255 * 255 / 255 = 255; 128 with 128 gives 64, rounded down.
        for (size_t i = 0; i < 4; ++i) v.color[i] = static_cast<uint8_t>(v.color[i] * color[i] / 255);
        vertices.push_back(v);
    }
    // The other mesh counts its vertices from zero, so its indices move past those already here.
    for (uint32_t i : other.indices) indices.push_back(base + i);
    RecalculateBounds();
}

}  // namespace tb
