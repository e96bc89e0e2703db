/*
 * Turns 2D outlines into coloured solids, written face by face into the caller's MeshBuilder. Most
 * shapes are stacks of rings handed to Loft, which joins neighbouring rings with quads and closes
 * the two ends; they differ in the rings they stack and in the callback that picks a colour from
 * band and edge. Flat shapes are lofted the same way, then turned so that height becomes z. The
 * swept arc and the wedge emit their faces directly. Each face goes out with a vector pointing
 * away from the solid, so that vector, not the corner order, is what the code here takes care
 * over.
 */
#include "tools/meshgen/Shapes.h"

#include <cmath>

namespace tb::meshgen {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// The plain average of the corners, not the centre of area, so crowded corners pull it towards
// them. An empty ring gives the origin instead of a division by zero.
Vec2 Centroid(const std::vector<Vec2>& ring) {
    Vec2 c;
    for (Vec2 p : ring) c = c + p;
    return ring.empty() ? c : c * (1.0f / static_cast<float>(ring.size()));
}

Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Band b lies between sections b and b + 1, and edge e runs from ring point e to e + 1, wrapping
// at the end; the colour callbacks depend on this numbering. Fewer than two sections, or rings
// with different point counts, add nothing to the mesh.
void Loft(MeshBuilder& m, const std::vector<Section>& sections, const LoftColors& colors) {
    if (sections.size() < 2) return;
    const size_t n = sections[0].ring.size();
    for (const Section& s : sections) {
        if (s.ring.size() != n) return;
    }
    // Each ring is measured from its own centre because Box and Cylinder move their rings off the
    // axis before lofting.
    std::vector<Vec2> centres;
    for (const Section& s : sections) centres.push_back(Centroid(s.ring));
    for (size_t b = 0; b + 1 < sections.size(); ++b) {
        const Section& lo = sections[b];
        const Section& hi = sections[b + 1];
        for (size_t e = 0; e < n; ++e) {
            size_t f = (e + 1) % n;
            Vec2 midLo = (lo.ring[e] + lo.ring[f]) * 0.5f - centres[b];
            Vec2 midHi = (hi.ring[e] + hi.ring[f]) * 0.5f - centres[b + 1];
            // The profile's normal: outwards where the surface climbs, down or up where it
            // widens or narrows at one height, so flat rings face the right way too.
            Vec2 radial = midLo + midHi;
            // Adding both ends keeps a usable direction when one ring has shrunk to a point, as at
            // the tip of a cone. If both have, the direction is left at zero.
            float len = Length(radial);
            radial = len > 1e-6f ? radial * (1.0f / len) : Vec2{};
            // For example, edge middles going from 0.3 to 0 from the centre over a rise of 0.4
            // give dr = -0.3 and dy = 0.4, so the normal is 0.4 outwards and 0.3 up. Where a
            // profile runs back down, dy is negative and the normal turns towards the axis, as the
            // inside of a rim needs.
            float dr = Length(midHi) - Length(midLo);
            float dy = hi.y - lo.y;
            Vec3 outward{radial.x * dy, -dr, radial.y * dy};
            Rgb c = colors.side ? colors.side(static_cast<int>(b), static_cast<int>(e)) : Rgb{};
            m.Face({At(lo.ring[e], lo.y), At(lo.ring[f], lo.y), At(hi.ring[f], hi.y), At(hi.ring[e], hi.y)},
                   c, outward);
        }
    }
    // A stack listed from top to bottom has its first section uppermost, so the two cap directions
    // swap.
    float up = sections.back().y >= sections.front().y ? 1.0f : -1.0f;
    auto cap = [&](const Section& s, Rgb c, float dir) {
        std::vector<Vec3> ring;
        for (Vec2 p : s.ring) ring.push_back(At(p, s.y));
        // One polygon does for a convex ring. The fan of triangles round the centroid also suits a
        // concave one, provided every edge can be seen from that point.
        if (!colors.fanCaps) {
            m.Face(ring, c, {0, dir, 0});
            return;
        }
        Vec3 centre = At(Centroid(s.ring), s.y);
        for (size_t i = 0; i < ring.size(); ++i)
            m.Face({centre, ring[i], ring[(i + 1) % ring.size()]}, c, {0, dir, 0});
    };
    if (colors.capBottom) cap(sections.front(), colors.bottom, -up);
    if (colors.capTop) cap(sections.back(), colors.top, up);
}

// Points start at -z, the second coordinate being the loft's z. With flatFront they shift by half
// a step, so the closing edge, not a corner, faces -z: four segments then give a square with sides
// along the axes instead of a diamond.
std::vector<Vec2> Circle(float radius, int segments, bool flatFront) {
    std::vector<Vec2> ring;
    float step = 2 * kPi / static_cast<float>(segments);
    for (int k = 0; k < segments; ++k) {
        float a = kPi + (static_cast<float>(k) + (flatFront ? 0.5f : 0.0f)) * step;
        ring.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return ring;
}

// Even edges are the sides in the order -z, +x, +z, -x, and odd edges are the corner cuts; the box
// colours rely on this. A cut of 0 still returns eight points, in coinciding pairs, so a sharp
// ring can be lofted to a chamfered one.
std::vector<Vec2> ChamferedRect(float w, float d, float cut) {
    float x = w * 0.5f, z = d * 0.5f;
    return {{-x + cut, -z}, {x - cut, -z}, {x, -z + cut}, {x, z - cut},
            {x - cut, z},   {-x + cut, z}, {-x, z - cut}, {-x, -z + cut}};
}

// Moves every edge inwards by d and puts each corner where its two moved edges cross. The point
// count and order stay the same, as Loft needs to join the result to the original ring. Inwards
// means towards the centroid, so the winding is free but each edge must have the centroid on its
// inner side.
std::vector<Vec2> Inset(const std::vector<Vec2>& ring, float d) {
    const size_t n = ring.size();
    Vec2 c = Centroid(ring);
    // Steps over coinciding neighbours, since an edge of no length has no direction. Twin points
    // find the same two edges and so stay together.
    auto distinct = [&](size_t i, int dir) {
        for (size_t k = 1; k < n; ++k) {
            size_t j = dir > 0 ? (i + k) % n : (i + n - k) % n;
            if (Length(ring[j] - ring[i]) > 1e-6f) return j;
        }
        return i;
    };
    // The edge from a to b moved inwards by d, as a point and a direction.
    auto shifted = [&](Vec2 a, Vec2 b, Vec2& p, Vec2& dir) {
        dir = b - a;
        float l = Length(dir);
        dir = dir * (1.0f / l);
        Vec2 nrm{dir.y, -dir.x};
        if ((nrm.x * (a.x - c.x) + nrm.y * (a.y - c.y)) > 0) nrm = nrm * -1.0f;  // towards the centre
        p = a + nrm * d;
    };
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        size_t prev = distinct(i, -1), next = distinct(i, +1);
        if (prev == i || next == i) {
            out[i] = ring[i];
            continue;
        }
        Vec2 p1, d1, p2, d2;
        shifted(ring[prev], ring[i], p1, d1);
        shifted(ring[i], ring[next], p2, d2);
        float den = d1.x * d2.y - d1.y * d2.x;
        if (std::fabs(den) < 1e-6f) {
            out[i] = p2;  // the two edges run on in one line
            continue;
        }
        // On a unit square from (0, 0) with d = 0.1, the corner (1, 0) has p1 = (0, 0.1) and p2 =
        // (0.9, 0); t comes to 0.9 and the new corner is (0.9, 0.1).
        float t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / den;
        out[i] = p1 + d1 * t;
    }
    return out;
}

void Box(MeshBuilder& m, Vec3 centre, Vec3 size, const BoxColors& colors, float bevel) {
    float y0 = centre.y - size.y * 0.5f, y1 = centre.y + size.y * 0.5f;
    // Holding the bevel to 0.45 of the shortest side keeps opposite bevels from meeting: a side of
    // 0.1 allows at most 0.045, which leaves 0.01 flat.
    float b = std::fmin(bevel, 0.45f * std::fmin(size.x, std::fmin(size.y, size.z)));
    std::vector<Section> s;
    if (b > 0) {
        s = {{ChamferedRect(size.x - 2 * b, size.z - 2 * b, 0), y0},
             {ChamferedRect(size.x, size.z, b), y0 + b},
             {ChamferedRect(size.x, size.z, b), y1 - b},
             {ChamferedRect(size.x - 2 * b, size.z - 2 * b, 0), y1}};
    } else {
        s = {{ChamferedRect(size.x, size.z, 0), y0}, {ChamferedRect(size.x, size.z, 0), y1}};
    }
    for (Section& sec : s) {
        for (Vec2& p : sec.ring) p = p + Vec2{centre.x, centre.z};
    }
    const Rgb bySide[4] = {colors.front, colors.right, colors.back, colors.left};
    LoftColors lc;
    int mainBand = b > 0 ? 1 : 0;
    // With a bevel, band 0 is the lower slope, 1 the walls and 2 the upper slope, which takes the
    // top colour while the lower one keeps the wall colour. Without one, the walls are band 0 and
    // the corner edges have no width.
    lc.side = [&, mainBand](int band, int edge) {
        if (edge % 2 == 1) return colors.bevel;
        if (band == mainBand) return bySide[edge / 2];
        return band > mainBand ? colors.top : bySide[edge / 2];
    };
    lc.bottom = colors.bottom;
    lc.top = colors.top;
    Loft(m, s, lc);
}

void TaperedBox(MeshBuilder& m, float y0, float y1, Vec2 bottom, Vec2 top, const BoxColors& colors,
                float bevel) {
    // The bevel is used as given, so the height and both footprints must be more than twice as
    // large. From -0.08 to 0.14 with 0.05, the walls keep 0.12 of the 0.22 height, and only they
    // carry the taper.
    float b = bevel;
    std::vector<Section> s = {{ChamferedRect(bottom.x - 2 * b, bottom.y - 2 * b, 0), y0},
                              {ChamferedRect(bottom.x, bottom.y, b), y0 + b},
                              {ChamferedRect(top.x, top.y, b), y1 - b},
                              {ChamferedRect(top.x - 2 * b, top.y - 2 * b, 0), y1}};
    const Rgb bySide[4] = {colors.front, colors.right, colors.back, colors.left};
    LoftColors lc;
    lc.side = [&](int band, int edge) {
        if (edge % 2 == 1) return colors.bevel;
        return band == 2 ? colors.top : bySide[edge / 2];
    };
    lc.bottom = colors.bottom;
    lc.top = colors.top;
    Loft(m, s, lc);
}

void Cylinder(MeshBuilder& m, Vec3 base, float radius, float height, int segments, Rgb side, Rgb caps,
              float bevel, Rgb bevelColor) {
    // Limited by radius and height alike, so the end rings keep some radius and the wall some
    // height. The base point is the centre of the underside.
    float b = std::fmin(bevel, 0.45f * std::fmin(radius, height));
    std::vector<Section> s;
    if (b > 0) {
        s = {{Circle(radius - b, segments), 0},
             {Circle(radius, segments), b},
             {Circle(radius, segments), height - b},
             {Circle(radius - b, segments), height}};
    } else {
        s = {{Circle(radius, segments), 0}, {Circle(radius, segments), height}};
    }
    for (Section& sec : s) {
        sec.y += base.y;
        for (Vec2& p : sec.ring) p = p + Vec2{base.x, base.z};
    }
    LoftColors lc;
    int mainBand = b > 0 ? 1 : 0;
    lc.side = [=](int band, int) { return band == mainBand ? side : bevelColor; };
    lc.bottom = lc.top = caps;
    Loft(m, s, lc);
}

// The profile holds (radius, height) pairs turned about the y axis. List it from the bottom up
// along the outside so that the normals point outwards. It needs at least two points, as n points
// make n - 1 bands and the caps borrow the colours of the first and last.
void Lathe(MeshBuilder& m, const std::vector<Vec2>& profile, int segments,
           const std::function<Rgb(int band)>& color) {
    std::vector<Section> s;
    for (Vec2 p : profile) s.push_back({Circle(p.x, segments), p.y});
    LoftColors lc;
    lc.side = [&](int band, int) { return color(band); };
    lc.bottom = color(0);
    lc.top = color(static_cast<int>(profile.size()) - 2);
    Loft(m, s, lc);
}

void Sphere(MeshBuilder& m, Vec3 centre, float radius, int segments, int rings, Rgb color) {
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the bottom pole to the top one, the climbing order Lathe needs. Four rings at
        // radius 1 give heights of about -1, -0.71, 0, 0.71 and 1.
        float a = kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(a), -radius * std::cos(a)});
    }
    Placed at(m, Affine::Translate(centre));
    Lathe(m, profile, segments, [color](int) { return color; });
}

namespace {
// Local loft y becomes z and the loft's (x, z) outline the xy plane.
const Affine kOutlineToXy{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {}};
}  // namespace

// The bevel lies within z0 to z1 and is not limited here, so the depth must exceed twice its size.
// From -0.1 to 0.1 with 0.05, the rings sit at -0.1, -0.05, 0.05 and 0.1. Only the two end faces
// take the face colour; the slopes count as side.
void Extrude(MeshBuilder& m, const std::vector<Vec2>& outline, float z0, float z1, Rgb face, Rgb side,
             float bevel) {
    std::vector<Section> s;
    if (bevel > 0) {
        auto inner = Inset(outline, bevel);
        s = {{inner, z0}, {outline, z0 + bevel}, {outline, z1 - bevel}, {inner, z1}};
    } else {
        s = {{outline, z0}, {outline, z1}};
    }
    Placed flat(m, kOutlineToXy);
    LoftColors lc;
    lc.side = [=](int, int) { return side; };
    lc.bottom = lc.top = face;
    Loft(m, s, lc);
}

void ExtrudeStar(MeshBuilder& m, const std::vector<Vec2>& outline, float z0, float z1, Rgb face, Rgb side) {
    Placed flat(m, kOutlineToXy);
    LoftColors lc;
    lc.side = [=](int, int) { return side; };
    lc.bottom = lc.top = face;
    // A star is concave at its inner corners, so its faces are fanned from the middle.
    lc.fanCaps = true;
    Loft(m, {{outline, z0}, {outline, z1}}, lc);
}

std::vector<Vec2> StarOutline(float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        // The first tip points straight up and the corners go anticlockwise, outer and inner in
        // turn; five points make ten corners 36 degrees apart.
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

void Stroke(MeshBuilder& m, Vec2 a, Vec2 b, float width, float z0, float z1, Rgb face, Rgb side,
            float bevel) {
    Vec2 d = b - a;
    float l = Length(d);
    if (l < 1e-6f) return;
    // Half the width, at right angles to the stroke: 0.18 wide along x gives (0, 0.09). The ends
    // are cut square at a and b, without overshoot.
    Vec2 n = Vec2{-d.y, d.x} * (0.5f * width / l);
    Extrude(m, {a - n, b - n, b + n, a + n}, z0, z1, face, side, bevel);
}

// Angles are in degrees from +x towards +y, and a1 may be less than a0.
void Arc(MeshBuilder& m, Vec2 centre, float rInner, float rOuter, float a0, float a1, int steps, float z0,
         float z1, Rgb face, Rgb side, float bevel) {
    // One continuous band swept round the centre, so the rims stay smooth where a chain of
    // separate pieces would show a notch at every joint. Its cross-section, in (radius, z):
    const float b = std::fmin(bevel, 0.45f * std::fmin(rOuter - rInner, z1 - z0));
    std::vector<Vec2> section = {{rInner + b, z0}, {rOuter - b, z0}, {rOuter, z0 + b}, {rOuter, z1 - b},
                                 {rOuter - b, z1}, {rInner + b, z1}, {rInner, z1 - b}, {rInner, z0 + b}};
    const Vec2 mid{(rInner + rOuter) * 0.5f, (z0 + z1) * 0.5f};
    const bool closed = std::fabs(std::fabs(a1 - a0) - 360.0f) < 1e-3f;
    auto dir = [&](int i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
        return Vec2{std::cos(a), std::sin(a)};
    };
    auto at = [&](Vec2 u, Vec2 p) { return Vec3{centre.x + u.x * p.x, centre.y + u.y * p.x, p.y}; };
    const size_t n = section.size();
    for (int i = 0; i < steps; ++i) {
        Vec2 u0 = dir(i), u1 = dir(i + 1), um = (u0 + u1) * 0.5f;
        for (size_t k = 0; k < n; ++k) {
            Vec2 p = section[k], q = section[(k + 1) % n];
            // Points from the middle of the cross-section to this edge; um then swings its radial
            // part to the middle of the step.
            Vec2 out = (p + q) * 0.5f - mid;
            // Front and back faces take the face colour; rims and bevels the side colour.
            bool flat = std::fabs(p.y - q.y) < 1e-6f && (p.y == z0 || p.y == z1);
            m.Face({at(u0, p), at(u0, q), at(u1, q), at(u1, p)}, flat ? face : side,
                   {um.x * out.x, um.y * out.x, out.y});
        }
    }
    // A full turn meets itself and has no ends to close.
    if (!closed) {
        for (int end : {0, steps}) {
            Vec2 u = dir(end);
            // This is the direction of growing angle, negated where needed to point away from the
            // band. For 0 to 180 degrees, both ends face down.
            Vec2 tangent = Vec2{-u.y, u.x} * ((end == 0) == (a1 > a0) ? -1.0f : 1.0f);
            std::vector<Vec3> ring;
            for (Vec2 p : section) ring.push_back(at(u, p));
            m.Face(ring, side, {tangent.x, tangent.y, 0});
        }
    }
}

void Wedge(MeshBuilder& m, Vec3 base, Vec3 size, Rgb slope, Rgb sides) {
    float x0 = base.x - size.x * 0.5f, x1 = base.x + size.x * 0.5f;
    float z0 = base.z - size.z * 0.5f, z1 = base.z + size.z * 0.5f;
    float y0 = base.y, y1 = base.y + size.y;
    // The centroid of the triangular cross-section. It lies inside this convex solid, so the line
    // from it to the middle of a face points outwards.
    Vec3 c{base.x, y0 + size.y / 3, base.z + size.z / 6};
    auto face = [&](std::vector<Vec3> ring, Rgb col) {
        Vec3 mid{};
        for (Vec3 p : ring) mid += p;
        m.Face(ring, col, mid / static_cast<float>(ring.size()) - c);
    };
    // The slope climbs from the edge at z0 to full height at z1, so there is no face on the low
    // side.
    face({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z1}, {x0, y1, z1}}, slope);
    face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, sides);
    face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, sides);
    face({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}, sides);
    face({{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}}, sides);
}

}  // namespace tb::meshgen
