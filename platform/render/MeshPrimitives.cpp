/*
 * Builds simple shapes as vertex and index lists computed on the spot. Each shape function starts
 * from an empty mesh, appends faces through the Add helpers or its own loops, and ends in Finish,
 * which turns the triangles outward, sets the name and computes the bounds. The helpers take the
 * current vertex count as their base index, so several can append to one mesh. Faces that meet at
 * a hard edge have their own vertices there, since a normal belongs to a vertex. ByName picks a
 * shape by name and builds it anew on each call.
 */
#include "platform/render/MeshPrimitives.h"

#include <cmath>

namespace tb::MeshPrimitives {
namespace {

constexpr float kPi = 3.14159265358979323846f;

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    m.vertices.push_back(v);
}

// Four corners in order around the face, with one flat normal.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners go in, so the indices hold when the mesh already has faces: the
    // cube's second face starts at 4 and gets 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {1, 1});
    AddVertex(m, d, n, {0, 1});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {0.5f, 1});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Generators list corners in whatever order reads best; this turns every triangle to face the
// way its vertex normals point, so culling keeps the outside.
void OrientTriangles(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        // For the cube's front face the edges give (1,0,0) × (1,1,0) = (0,0,1), while the three
        // normals sum to (0,0,-3). The dot product is -3, so the last two corners are swapped. A
        // triangle without area gives 0 and stays as it is.
        Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
        if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Every shape has to pass through here: until then its winding is just the order its corners were
// listed in, and culling could drop the outer side.
Mesh Finish(Mesh m, const char* name) {
    OrientTriangles(m);
    m.name = name;
    m.RecalculateBounds();
    return m;
}

// A grid of rings × segments around y; `profile(ring)` gives (radius, y, normal y-part) per ring.
template <class Profile>
void AddLathe(Mesh& m, int segments, int rings, Profile profile) {
    // Both counts must be above zero, because the angle and the texture coordinates are divided by
    // them.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        // The fourth value is the sideways part of the normal, turned around y together with the
        // position.
        auto [radius, y, ny, nr] = profile(r);
        // One vertex more than there are segments: the last lies where the first does but has u =
        // 1 instead of 0. Sharing them would run the whole texture backwards across the last
        // strip.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            AddVertex(m, {radius * cx, y, radius * cz}, Vec3{nr * cx, ny, nr * cz}.Normalized(),
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // The four corners of one cell, i2 and i3 lying one ring further on. With 24 segments
            // a row is 25 vertices, so ring 1, segment 0 gives 25, 26, 50, 51.
            uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

// A fan around a centre vertex. The rim has its own vertices with the normal (0, ny, 0), so a cap
// is shaded flat and keeps a sharp edge against the side.
void AddDisc(Mesh& m, int segments, float y, float radius, float ny) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, {0, ny, 0},
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

}  // namespace

// Each cube corner belongs to three faces with different normals, so it appears three times: 24
// vertices and 12 triangles in all.
Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front (towards -z)
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return Finish(std::move(m), "cube");
}

Mesh Sphere(int segments, int rings) {
    Mesh m;
    AddLathe(m, segments, rings, [rings](int r) {
        float lat = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
        // Ring 8 of 16 has lat = π/2, so y is 0 and the radius 0.5: the equator. The normal
        // returned below is the position's direction at full length.
        float y = -0.5f * std::cos(lat), radius = 0.5f * std::sin(lat);
        return std::array<float, 4>{radius, y, -std::cos(lat), std::sin(lat)};
    });
    return Finish(std::move(m), "sphere");
}

Mesh Cylinder(int segments) {
    Mesh m;
    // Two rings make one band. Its normals point straight outwards, with no y-part, so the side is
    // shaded round.
    AddLathe(m, segments, 1, [](int r) { return std::array<float, 4>{0.5f, r == 0 ? -1.0f : 1.0f, 0, 1}; });
    AddDisc(m, segments, 1, 0.5f, 1);
    AddDisc(m, segments, -1, 0.5f, -1);
    return Finish(std::move(m), "cylinder");
}

Mesh Capsule(int segments, int rings) {
    Mesh m;
    // Bottom hemisphere, the straight side, the top hemisphere: one lathe of 2 × rings + 1 bands.
    int total = 2 * rings + 1;
    AddLathe(m, segments, total, [rings](int r) {
        // With rings = 8 there are 18 rings, 0 to 17. Ring 8 ends the bottom at y = -0.5 and ring
        // 9 starts the top at y = 0.5, both with radius 0.5, so the band between them is the
        // straight side.
        if (r <= rings) {
            float lat = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
            return std::array<float, 4>{0.5f * std::sin(lat), -0.5f - 0.5f * std::cos(lat), -std::cos(lat),
                                        std::sin(lat)};
        }
        float lat = 0.5f * kPi * static_cast<float>(r - rings - 1) / static_cast<float>(rings);
        return std::array<float, 4>{0.5f * std::cos(lat), 0.5f + 0.5f * std::sin(lat), std::sin(lat),
                                    std::cos(lat)};
    });
    return Finish(std::move(m), "capsule");
}

Mesh Plane() {
    Mesh m;
    const int n = 10;
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            AddVertex(m, {static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                      {static_cast<float>(x) / n, static_cast<float>(z) / n});
        }
    }
    for (uint32_t z = 0; z < n; ++z) {
        for (uint32_t x = 0; x < n; ++x) {
            // Rows are n + 1 = 11 vertices long, so the cell at x = 0, z = 1 uses 11, 12, 22 and
            // 23. The full grid has 121 vertices and 200 triangles.
            uint32_t i0 = base + z * (n + 1) + x, i1 = i0 + 1, i2 = i0 + n + 1, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i1, i2, i1, i3, i2});
        }
    }
    return Finish(std::move(m), "plane");
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return Finish(std::move(m), "quad");
}

Mesh Wedge() {
    Mesh m;
    const float h = 0.5f;
    // The ramp climbs along (0,1,1), and (0,1,-1) is at right angles to it, pointing up and
    // towards the low end.
    Vec3 slope = Vec3{0, 1, -1}.Normalized();
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);         // the ramp
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});       // the high back
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // the bottom
    AddTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
    AddTriangle(m, {h, -h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    return Finish(std::move(m), "wedge");
}

// Names match exactly, case included, and shapes are built with their default segment counts.
// `found` is written in both cases, so its earlier value does not matter.
Mesh ByName(std::string_view name, bool& found) {
    found = true;
    if (name == "cube") return Cube();
    if (name == "sphere") return Sphere();
    if (name == "cylinder") return Cylinder();
    if (name == "capsule") return Capsule();
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    if (name == "wedge") return Wedge();
    found = false;
    return {};
}

}  // namespace tb::MeshPrimitives
