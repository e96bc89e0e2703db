#pragma once
// A flat-shaded, vertex-coloured triangle mesh under construction: every face keeps its own
// vertices and normal, so nothing is smoothed. Faces wind so that cross(b - a, c - a) points out
// of the surface, the renderer's front. Shapes are added under a stack of placements.

#include <cstdint>
#include <vector>

#include "tools/meshgen/Affine.h"
#include "tools/meshgen/Palette.h"

namespace tb::meshgen {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Rgb color;
};

class MeshBuilder {
public:
    // Everything added until the matching Pop goes through `local` (after the enclosing ones).
    void Push(const Affine& local);
    void Pop();
    const Affine& placement() const { return stack_.back(); }

    // One flat triangle whose front is the side cross(b - a, c - a) points to. Slivers of no area
    // are dropped.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Rgb color);
    // A planar convex polygon, fanned, its front facing `outward` (any vector on the outside).
    void Face(const std::vector<Vec3>& ring, Rgb color, Vec3 outward);
    // Copies another mesh under the current placement (rigid or uniformly scaled).
    void Append(const MeshBuilder& other);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    void Bounds(Vec3& min, Vec3& max) const;

private:
    std::vector<Affine> stack_ = std::vector<Affine>(1);  // the identity at the bottom
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

// Scoped placement: MeshBuilder::Push on construction, Pop on destruction.
class Placed {
public:
    Placed(MeshBuilder& mesh, const Affine& local) : mesh_(mesh) { mesh_.Push(local); }
    ~Placed() { mesh_.Pop(); }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

private:
    MeshBuilder& mesh_;
};

}  // namespace tb::meshgen
