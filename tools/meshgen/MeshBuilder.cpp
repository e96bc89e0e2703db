/*
 * Collects triangles in model space, applying the current placement as each one is added. Face
 * splits a polygon and passes it to Triangle, which makes the vertices and normal; Append copies
 * finished triangles instead. Both ways keep fronts outward under mirroring, so callers can place
 * shapes freely.
 */
#include "tools/meshgen/MeshBuilder.h"

#include <algorithm>
#include <limits>

namespace tb::meshgen {

// Each entry holds the full product of the placements below it, so a point needs just one
// transform.
void MeshBuilder::Push(const Affine& local) { stack_.push_back(stack_.back() * local); }

void MeshBuilder::Pop() {
    // The identity at the bottom stays, so back() is valid even after a surplus Pop.
    if (stack_.size() > 1) stack_.pop_back();
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Rgb color) {
    const Affine& m = stack_.back();
    Vec3 pa = m.Point(a), pb = m.Point(b), pc = m.Point(c);
    // A mirroring placement turns the winding inside out; turn it back.
    if (m.Determinant() < 0) std::swap(pb, pc);
    Vec3 n = Vec3::Cross(pb - pa, pc - pa);
    // The cross product's length is twice the area after placement; stopping here also avoids
    // normalising a zero vector.
    if (n.Length() < 1e-7f) return;
    n = n.Normalized();
    auto base = static_cast<uint32_t>(vertices_.size());
    for (Vec3 p : {pa, pb, pc}) vertices_.push_back({p, n, color});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Face(const std::vector<Vec3>& ring, Rgb color, Vec3 outward) {
    if (ring.size() < 3) return;
    // Newell's normal: robust for any planar polygon, and zero for a degenerate one.
    Vec3 n{};
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec3 p = ring[i], q = ring[(i + 1) % ring.size()];
        n += Vec3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
    }
    // Ring and outward are both in local space, before placement; Triangle deals with mirroring
    // later.
    bool reverse = Vec3::Dot(n, outward) < 0;
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        if (reverse)
            Triangle(ring[0], ring[i + 1], ring[i], color);
        else
            Triangle(ring[0], ring[i], ring[i + 1], color);
    }
}

// The other mesh must not be this one, since the loop grows vertices_ while reading the other's.
void MeshBuilder::Append(const MeshBuilder& other) {
    auto base = static_cast<uint32_t>(vertices_.size());
    const Affine& m = stack_.back();
    bool mirror = m.Determinant() < 0;
    for (const MeshVertex& v : other.vertices_) {
        // Exact for rigid and uniformly scaled placements, mirrored or not.
        vertices_.push_back({m.Point(v.position), m.Direction(v.normal).Normalized(), v.color});
    }
    for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        uint32_t a = base + other.indices_[i], b = base + other.indices_[i + 1],
                 c = base + other.indices_[i + 2];
        if (mirror) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
}

// An empty mesh yields min at +infinity and max at -infinity, so check empty() first.
void MeshBuilder::Bounds(Vec3& min, Vec3& max) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    min = {inf, inf, inf};
    max = {-inf, -inf, -inf};
    for (const MeshVertex& v : vertices_) {
        min = {std::min(min.x, v.position.x), std::min(min.y, v.position.y), std::min(min.z, v.position.z)};
        max = {std::max(max.x, v.position.x), std::max(max.y, v.position.y), std::max(max.z, v.position.z)};
    }
}

}  // namespace tb::meshgen
