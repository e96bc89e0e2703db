#pragma once
// The solids every model is made of. Each is built along local y (or in the xy plane for flat
// outlines) and placed with the builder's placement stack; sizes are world units.

#include <functional>
#include <vector>

#include "tools/meshgen/MeshBuilder.h"

namespace tb::meshgen {

// A convex outline in the xz plane at height y; the outlines of one loft have equal point counts.
struct Section {
    std::vector<Vec2> ring;  // (x, z)
    float y = 0;
};

struct LoftColors {
    // The colour of the side face of band `band` (between sections band and band + 1) along edge
    // `edge` (between points edge and edge + 1).
    std::function<Rgb(int band, int edge)> side;
    Rgb bottom, top;
    bool capBottom = true, capTop = true;
    // Fan the caps from their centre instead of their first point: star-shaped outlines.
    bool fanCaps = false;
};

// Joins convex sections with flat quads and caps the ends. Two points of a section may coincide;
// the quads next to them become triangles.
void Loft(MeshBuilder& m, const std::vector<Section>& sections, const LoftColors& colors);

// Outlines in the xz plane. `Circle` puts a flat edge towards -z when `flatFront`.
std::vector<Vec2> Circle(float radius, int segments, bool flatFront = true);
// A w × d rectangle with its four corners cut by `cut` (eight points, duplicates when cut is 0).
std::vector<Vec2> ChamferedRect(float w, float d, float cut);
// The outline moved inwards by `d` along each edge's normal (convex outlines).
std::vector<Vec2> Inset(const std::vector<Vec2>& ring, float d);

// An axis-aligned box around `centre` with every edge bevelled by `bevel`.
struct BoxColors {
    Rgb top, bottom, front, back, left, right;  // front faces -z, towards an oncoming hero
    Rgb bevel;
    static BoxColors All(Rgb c) { return {c, c, c, c, c, c, c}; }
    static BoxColors TopSides(Rgb top, Rgb sides) { return {top, sides, sides, sides, sides, sides, sides}; }
    BoxColors WithBottom(Rgb c) const {
        BoxColors b = *this;
        b.bottom = c;
        return b;
    }
    BoxColors WithFront(Rgb c) const {
        BoxColors b = *this;
        b.front = c;
        return b;
    }
};
void Box(MeshBuilder& m, Vec3 centre, Vec3 size, const BoxColors& colors, float bevel = 0);
inline void Box(MeshBuilder& m, Vec3 centre, Vec3 size, Rgb color, float bevel = 0) {
    Box(m, centre, size, BoxColors::All(color), bevel);
}
// A box narrowing from `bottom` (x, z sizes) at y0 to `top` at y1, with bevelled edges.
void TaperedBox(MeshBuilder& m, float y0, float y1, Vec2 bottom, Vec2 top, const BoxColors& colors,
                float bevel);

// Along y from `base` up by `height`; the rim bevelled by `bevel`.
void Cylinder(MeshBuilder& m, Vec3 base, float radius, float height, int segments, Rgb side, Rgb caps,
              float bevel = 0, Rgb bevelColor = {});
// A solid of revolution about y through (r, y) profile points, bottom to top; a radius of 0
// closes the end to a point.
void Lathe(MeshBuilder& m, const std::vector<Vec2>& profile, int segments,
           const std::function<Rgb(int band)>& color);
void Sphere(MeshBuilder& m, Vec3 centre, float radius, int segments, int rings, Rgb color);

// A flat convex outline in the xy plane, thick from z0 to z1, with both rims bevelled.
void Extrude(MeshBuilder& m, const std::vector<Vec2>& outline, float z0, float z1, Rgb face, Rgb side,
             float bevel = 0);
// A star-shaped outline (every point seen from its centre), thick from z0 to z1, unbevelled.
void ExtrudeStar(MeshBuilder& m, const std::vector<Vec2>& outline, float z0, float z1, Rgb face, Rgb side);
// The points of a star with `points` tips, the first pointing up (+y).
std::vector<Vec2> StarOutline(float outer, float inner, int points);
// A bar from a to b in the xy plane, `width` across, thick from z0 to z1.
void Stroke(MeshBuilder& m, Vec2 a, Vec2 b, float width, float z0, float z1, Rgb face, Rgb side,
            float bevel = 0);
// A ring piece about `centre` from angle a0 to a1 (degrees, 0 along +x, counter-clockwise in xy).
void Arc(MeshBuilder& m, Vec2 centre, float rInner, float rOuter, float a0, float a1, int steps, float z0,
         float z1, Rgb face, Rgb side, float bevel = 0);

// A ramp on the xz footprint around `centre` (its base), rising along +z from 0 to `size.y`.
void Wedge(MeshBuilder& m, Vec3 base, Vec3 size, Rgb slope, Rgb sides);

}  // namespace tb::meshgen
