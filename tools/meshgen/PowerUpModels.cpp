// The power-ups: shoes, magnet, jetpack, trampoline, the head-start ride, balloon and parasol,
// centred on the origin and fitting a 2-unit cube as pick-ups; carried, they are scaled onto the
// hero's bones (see CharacterRig.h).

#include <cmath>

#include "tools/meshgen/Models.h"
#include "tools/meshgen/PickupParts.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

// One power shoe, in the space of a hero's foot bone (the ankle at the origin, toes to +z), a
// little larger than the foot so it covers it.
Model Shoe() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    // A thick Cloud sole, a low rounded toe box, a taller collar round the ankle.
    Box(m, {0, -0.12f, 0.07f}, {0.38f, 0.1f, 0.64f}, BoxColors::TopSides(Cloud, CloudEdge), 0.04f);
    Box(m, {0, -0.03f, 0.2f}, {0.34f, 0.12f, 0.34f}, BoxColors::TopSides(Leaf, Leaf).WithFront(LeafEdge),
        0.05f);
    TaperedBox(m, -0.08f, 0.14f, {0.36f, 0.34f}, {0.32f, 0.26f}, BoxColors::TopSides(LeafEdge, Leaf), 0.05f);
    {
        Placed tongue(m, Affine::At({0, 0.06f, 0.1f}, {-35, 0, 0}));
        Box(m, {0, 0, 0}, {0.22f, 0.05f, 0.2f}, LeafEdge, 0.02f);
    }
    for (int i = 0; i < 3; ++i)
        Box(m, {0, 0.035f, 0.12f + 0.07f * static_cast<float>(i)}, {0.24f, 0.02f, 0.03f}, Cloud);
    for (float x : {-0.185f, 0.185f}) {
        Placed stripe(m, Affine::At({x, -0.01f, 0.05f}, {-25, 0, 0}));
        Box(m, {0, 0, 0}, {0.02f, 0.07f, 0.34f}, Sun);
    }
    // The spring under the heel.
    Cylinder(m, {0, -0.2f, -0.12f}, 0.09f, 0.03f, 8, Sun, Sun);
    Cylinder(m, {0, -0.23f, -0.12f}, 0.06f, 0.03f, 8, Gold, Gold);
    return model;
}

// The pick-up: a pair of power shoes side by side.
Model PowerShoes() {
    Model model;
    MeshBuilder pair;
    Model one = Shoe();
    for (float x : {-1.0f, 1.0f}) {
        Placed at(pair, Affine::Translate({x * 0.48f, 0, x * 0.1f}) * Affine::Euler({0, x * -12.0f, 0}) *
                            Affine::Scale({2.1f, 2.1f, 2.1f}));
        pair.Append(one.parts.front().mesh);
    }
    Centre(pair, model, "Body");
    return model;
}

// A Cherry horseshoe opening downwards, with Stone poles.
Model Magnet() {
    Model model;
    MeshBuilder m;
    const float z0 = -0.25f, z1 = 0.25f;
    Arc(m, {0, 0.2f}, 0.32f, 0.74f, 0, 180, 10, z0, z1, Cherry, CherryEdge, 0.04f);
    for (float x : {-0.53f, 0.53f}) {
        Extrude(m, {{x - 0.21f, -0.5f}, {x + 0.21f, -0.5f}, {x + 0.21f, 0.2f}, {x - 0.21f, 0.2f}}, z0, z1,
                Cherry, CherryEdge, 0.04f);
        Extrude(m, {{x - 0.21f, -0.88f}, {x + 0.21f, -0.88f}, {x + 0.21f, -0.5f}, {x - 0.21f, -0.5f}}, z0, z1,
                Stone, StoneEdge, 0.04f);
    }
    Arc(m, {0, 0.2f}, 0.55f, 0.65f, 110, 160, 2, z0 - 0.01f, z0, Cloud, Cloud);
    Centre(m, model, "Body");
    return model;
}

// Two Ocean tanks on a Stone frame; the flames are a part of their own (drawn unlit).
Model Jetpack() {
    Model model;
    MeshBuilder body, flame;
    Box(body, {0, 0.1f, 0.1f}, {0.8f, 1.0f, 0.3f}, Stone, 0.06f);
    for (float x : {-0.36f, 0.36f}) {
        Cylinder(body, {x, -0.4f, -0.05f}, 0.3f, 1.0f, 10, Ocean, OceanEdge, 0.05f, OceanEdge);
        {
            Placed nose(body, Affine::Translate({x, 0.6f, -0.05f}));
            Lathe(body, {{0.28f, 0}, {0.22f, 0.2f}, {0.1f, 0.34f}, {0, 0.38f}}, 10,
                  [](int) { return Cherry; });
        }
        Cylinder(body, {x, -0.56f, -0.05f}, 0.18f, 0.18f, 8, Slate, SlateEdge, 0.03f, SlateEdge);
        Cylinder(body, {x, 0.12f, -0.05f}, 0.31f, 0.1f, 10, Ink, Ink);
        Placed at(flame, Affine::Translate({x, -0.56f, -0.05f}));
        Lathe(flame, {{0, -0.42f}, {0.16f, -0.2f}, {0.16f, 0}}, 8, [](int) { return Tangerine; });
        Lathe(flame, {{0, -0.3f}, {0.1f, -0.14f}, {0.1f, 0.01f}}, 8, [](int) { return Sun; });
    }
    for (float x : {-0.25f, 0.25f}) Box(body, {x, 0.2f, 0.3f}, {0.12f, 0.9f, 0.08f}, Ink);
    Vec3 lo, hi, flo, fhi;
    body.Bounds(lo, hi);
    flame.Bounds(flo, fhi);
    Vec3 shift = (Vec3{lo.x, flo.y, lo.z} + hi) * -0.5f;
    Placed a(model.PartMesh("Body"), Affine::Translate(shift));
    model.PartMesh("Body").Append(body);
    Placed b(model.PartMesh("Flame"), Affine::Translate(shift));
    model.PartMesh("Flame").Append(flame);
    return model;
}

// A round trampoline, Ø 1.9: Cherry rim, Ink mat, Stone legs.
Model Trampoline() {
    Model model;
    MeshBuilder m;
    Lathe(m, {{0.72f, 0.42f}, {0.86f, 0.36f}, {0.95f, 0.45f}, {0.95f, 0.55f}, {0.86f, 0.62f}, {0.72f, 0.56f}},
          16, [](int band) { return band == 2 || band == 3 ? Cherry : CherryEdge; });
    Cylinder(m, {0, 0.44f, 0}, 0.74f, 0.06f, 16, Ink, Ink);
    Cylinder(m, {0, 0.5f, 0}, 0.45f, 0.01f, 16, Slate, Slate);
    for (int i = 0; i < 6; ++i) {
        float a = 60.0f * static_cast<float>(i) + 30.0f;
        Placed leg(m,
                   Affine::Euler({0, a, 0}) * Affine::Translate({0, 0, 0.82f}) * Affine::Euler({-12, 0, 0}));
        Box(m, {0, 0.2f, 0}, {0.1f, 0.42f, 0.1f}, Stone, 0.02f);
    }
    Centre(m, model, "Body");
    return model;
}

namespace {

// A body along z built from cross-sections: each a chamfered rectangle `w` × `h` around height `y`.
struct ZSection {
    float z, w, h, y, cut;
};

void LoftAlongZ(MeshBuilder& m, const std::vector<ZSection>& zs, Rgb top, Rgb side, Rgb bottom, Rgb ends) {
    std::vector<Section> s;
    for (const ZSection& z : zs) {
        auto ring = ChamferedRect(z.w, z.h, z.cut);
        // Loft y runs along z, and the loft's z is world -y.
        for (Vec2& p : ring) p.y = -(p.y + z.y);
        s.push_back({ring, z.z});
    }
    LoftColors lc;
    lc.side = [=](int, int edge) {
        if (edge == 0) return top;  // the first edge lies at loft z = -h/2, world +y
        if (edge == 4) return bottom;
        return side;
    };
    lc.bottom = lc.top = ends;
    Placed along(m, Affine::AlongZ());
    Loft(m, s, lc);
}

}  // namespace

// The head-start ride: a Cherry jet scooter pointing along +z on two glowing pads.
Model HeadStartRide() {
    Model model;
    MeshBuilder body, glow;
    LoftAlongZ(body,
               {{-0.78f, 0.44f, 0.34f, 0.0f, 0.1f},
                {-0.58f, 0.8f, 0.56f, 0.04f, 0.16f},
                {0.38f, 0.76f, 0.5f, 0.0f, 0.16f},
                {0.68f, 0.5f, 0.34f, 0.02f, 0.12f},
                {0.8f, 0.26f, 0.16f, 0.02f, 0.06f}},
               Cherry, Cherry, CherryEdge, CherryEdge);
    Box(body, {0, 0.33f, -0.28f}, {0.56f, 0.16f, 0.64f}, Ink, 0.06f);
    {
        Placed stem(body, Affine::At({0, 0.25f, 0.45f}, {-20, 0, 0}));
        Box(body, {0, 0.3f, 0}, {0.14f, 0.6f, 0.14f}, Slate, 0.03f);
        Box(body, {0, 0.62f, 0}, {0.9f, 0.1f, 0.12f}, Slate, 0.03f);
        for (float x : {-0.4f, 0.4f}) Box(body, {x, 0.62f, 0}, {0.14f, 0.13f, 0.15f}, Ink, 0.03f);
    }
    {
        Placed lamp(body, Affine::Translate({0, 0.06f, 0.78f}) * Affine::AlongZ());
        Cylinder(body, {0, -0.04f, 0}, 0.09f, 0.08f, 8, Sun, Sun);
    }
    Box(body, {0, 0.02f, 0.08f}, {0.78f, 0.06f, 1.05f}, Cloud);
    for (float z : {-0.4f, 0.4f}) {
        Box(body, {0, -0.3f, z}, {0.5f, 0.12f, 0.3f}, Ink, 0.04f);
        Cylinder(glow, {0, -0.42f, z}, 0.32f, 0.06f, 12, Sky, Sky);
    }
    {
        Placed exhaust(glow,
                       Affine::Translate({0, 0.02f, -0.78f}) * Affine::AlongZ() * Affine::Scale({1, -1, 1}));
        Lathe(glow, {{0.14f, 0}, {0.14f, 0.05f}, {0, 0.4f}}, 8, [](int) { return Tangerine; });
    }
    Vec3 lo, hi;
    body.Bounds(lo, hi);
    Vec3 shift{-(lo.x + hi.x) * 0.5f, -(lo.y - 0.12f + hi.y) * 0.5f, -(lo.z - 0.4f + hi.z) * 0.5f};
    Placed a(model.PartMesh("Body"), Affine::Translate(shift));
    model.PartMesh("Body").Append(body);
    Placed b(model.PartMesh("Glow"), Affine::Translate(shift));
    model.PartMesh("Glow").Append(glow);
    return model;
}

// A striped hot-air balloon with a wicker basket.
Model Balloon() {
    Model model;
    MeshBuilder m;
    std::vector<Vec2> profile = {{0.12f, 0.0f},  {0.36f, 0.18f}, {0.56f, 0.5f}, {0.64f, 0.8f},
                                 {0.57f, 1.06f}, {0.38f, 1.27f}, {0.0f, 1.38f}};
    std::vector<Section> s;
    for (Vec2 p : profile) s.push_back({Circle(p.x, 12, false), p.y});
    LoftColors lc;
    lc.side = [](int band, int edge) {
        if (band == 1) return Ocean;
        return edge % 2 ? Sun : Cherry;
    };
    lc.bottom = Ink;
    lc.top = Cherry;
    Loft(m, s, lc);
    Box(m, {0, -0.42f, 0}, {0.44f, 0.3f, 0.44f}, BoxColors::TopSides(TimberEdge, Timber), 0.05f);
    Box(m, {0, -0.3f, 0}, {0.5f, 0.07f, 0.5f}, TimberEdge, 0.03f);
    for (float x : {-0.18f, 0.18f}) {
        for (float z : {-0.18f, 0.18f}) {
            Vec3 a{x, -0.28f, z}, b{x * 0.55f, 0.02f, z * 0.55f};
            Vec3 d = b - a;
            float len = d.Length();
            // A rope: a thin bar from the basket's corner to the envelope's mouth.
            Quat turn = Quat::AngleAxis(std::acos(d.y / len) * kRadToDeg, Vec3::Cross({0, 1, 0}, d));
            Placed rope(m, Affine::Translate((a + b) * 0.5f) * Affine::Rotate(turn));
            Box(m, {0, 0, 0}, {0.03f, len, 0.03f}, Ink);
        }
    }
    Centre(m, model, "Body");
    return model;
}

// The balloon the hero rides, in the space of the hero's root (feet at y = 0, facing +z): a
// Timber grab bar at the height of the raised hands of the ride's clip, ropes up to a Slate
// burner ring with its flame (a part of its own, drawn unlit), and the striped envelope above,
// 5 across and topping out at about 10. On the track the same model hovers over its lane, the
// bar within reach of a running hero.
Model BalloonRide() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    MeshBuilder& flame = model.PartMesh("Flame");
    const float barY = 2.6f, mouthY = 4.5f, mouthR = 0.55f, scale = 4.0f;

    Cylinder(m, {0, mouthY, 0}, mouthR, 0.16f, 12, Slate, SlateEdge, 0.03f, SlateEdge);
    std::vector<Vec2> profile = {{0.12f, 0.0f},  {0.36f, 0.18f}, {0.56f, 0.5f}, {0.64f, 0.8f},
                                 {0.57f, 1.06f}, {0.38f, 1.27f}, {0.0f, 1.38f}};
    std::vector<Section> s;
    for (Vec2 p : profile) s.push_back({Circle(p.x * scale, 16, false), mouthY + 0.12f + p.y * scale});
    LoftColors lc;
    lc.side = [](int band, int edge) {
        if (band == 1) return Ocean;
        if (band == 5) return Cloud;
        return edge % 2 ? Sun : Cherry;
    };
    lc.bottom = Ink;
    lc.top = Cherry;
    Loft(m, s, lc);
    {
        Placed burner(flame, Affine::Translate({0, mouthY + 0.16f, 0}));
        Lathe(flame, {{0.3f, 0}, {0.22f, 0.35f}, {0, 0.8f}}, 8, [](int) { return Tangerine; });
        Lathe(flame, {{0.18f, 0}, {0.12f, 0.25f}, {0, 0.5f}}, 8, [](int) { return Sun; });
    }

    // The bar the hands hold, a little in front of the chest.
    {
        Placed bar(m, Affine::Translate({0, barY, 0.12f}) * Affine::Euler({0, 0, 90}));
        Cylinder(m, {0, -0.55f, 0}, 0.07f, 1.1f, 8, Timber, TimberEdge);
    }
    for (float x : {-0.5f, 0.5f}) {
        for (float z : {-0.4f, 0.4f}) {
            Vec3 a{x, barY, 0.12f}, b{x * 0.9f, mouthY, z};
            Vec3 d = b - a;
            float len = d.Length();
            Quat turn = Quat::AngleAxis(std::acos(d.y / len) * kRadToDeg, Vec3::Cross({0, 1, 0}, d));
            Placed rope(m, Affine::Translate((a + b) * 0.5f) * Affine::Rotate(turn));
            Box(m, {0, 0, 0}, {0.05f, len, 0.05f}, Ink);
        }
    }
    return model;
}

// A Cherry and Cloud parasol on a Slate pole with a Timber crook.
Model Parasol() {
    Model model;
    MeshBuilder m;
    std::vector<Section> s;
    for (Vec2 p : std::vector<Vec2>{{0.95f, 0.42f}, {0.95f, 0.46f}, {0.55f, 0.7f}, {0.0f, 0.82f}}) {
        s.push_back({Circle(p.x, 8, false), p.y});
    }
    LoftColors lc;
    lc.side = [](int band, int edge) {
        if (band == 0) return edge % 2 ? CloudEdge : CherryEdge;
        return edge % 2 ? Cloud : Cherry;
    };
    lc.bottom = CherryEdge;
    lc.capTop = false;
    Loft(m, s, lc);
    Cylinder(m, {0, -0.75f, 0}, 0.04f, 1.62f, 6, Slate, Slate);
    Lathe(m, {{0.06f, 0.82f}, {0.06f, 0.9f}, {0, 0.96f}}, 6, [](int) { return Sun; });
    Arc(m, {0.12f, -0.75f}, 0.08f, 0.16f, 180, 360, 4, -0.04f, 0.04f, Timber, TimberEdge);
    Centre(m, model, "Body");
    return model;
}

}  // namespace tb::meshgen
