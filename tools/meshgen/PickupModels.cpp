// Coins, keys, letters, the mystery box and the multiplier. Each is centred on the origin, its
// face towards -z, and fits a 2-unit cube; the game spins them about y.

#include "tools/meshgen/Glyphs.h"
#include "tools/meshgen/Models.h"
#include "tools/meshgen/PickupParts.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

// Ø 1.2 and 0.2 thick: a Sun face with a raised star, a Gold rim.
Model Coin() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    std::vector<Vec2> disc;
    for (Vec2 p : Circle(0.6f, 14)) disc.push_back(p);
    Extrude(m, disc, -0.1f, 0.1f, Sun, Gold, 0.05f);
    for (float z : {-1.0f, 1.0f}) {
        // A Gold ring just inside the rim and a star on each face.
        float z0 = z < 0 ? -0.12f : 0.1f, z1 = z < 0 ? -0.1f : 0.12f;
        Arc(m, {0, 0}, 0.44f, 0.5f, 0, 360, 14, z0, z1, Gold, GoldEdge);
        ExtrudeStar(m, StarOutline(0.3f, 0.14f, 5), z0, z1 + (z < 0 ? 0 : 0.01f), Gold, GoldEdge);
    }
    return model;
}

// 1.6 long, Sky: a round bow, a shaft and two teeth.
Model Key() {
    Model model;
    MeshBuilder m;
    const float z0 = -0.1f, z1 = 0.1f;
    Arc(m, {-0.5f, 0}, 0.15f, 0.32f, 0, 360, 14, z0, z1, Sky, OceanEdge, 0.03f);
    Stroke(m, {-0.2f, 0}, {0.78f, 0}, 0.18f, z0, z1, Sky, OceanEdge, 0.03f);
    Stroke(m, {0.5f, 0.02f}, {0.5f, -0.3f}, 0.14f, z0, z1, Sky, OceanEdge, 0.03f);
    Stroke(m, {0.71f, 0.02f}, {0.71f, -0.24f}, 0.14f, z0, z1, Sky, OceanEdge, 0.03f);
    // The glint of the icon, on the bow.
    Arc(m, {-0.5f, 0}, 0.2f, 0.28f, 100, 170, 2, z0 - 0.01f, z0, SkyLight, SkyLight);
    Centre(m, model, "Body");
    return model;
}

Model Letter(char letter) {
    Model model;
    MeshBuilder m;
    if (const Glyph* g = GlyphFor(letter)) AddGlyph(m, *g, 0.4f, {0, 0}, -0.25f, 0.25f, Grape, GrapeEdge);
    Centre(m, model, "Body");
    return model;
}

// A 1.6 cube of Grape with a Sun ribbon, a lid band and a question mark on every side.
Model MysteryBox() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Box(m, {0, -0.1f, 0}, {1.5f, 1.4f, 1.5f}, BoxColors::TopSides(Grape, Grape), 0.08f);
    Box(m, {0, 0.6f, 0}, {1.6f, 0.4f, 1.6f}, BoxColors::TopSides(GrapeEdge, GrapeEdge), 0.08f);
    Box(m, {0, 0.6f, 0}, {1.62f, 0.08f, 1.62f}, Sun);
    Box(m, {0, 0.1f, 0}, {1.54f, 1.82f, 0.3f}, Sun);
    Box(m, {0, 0.1f, 0}, {0.3f, 1.82f, 1.54f}, Sun);
    const Glyph* mark = GlyphFor('?');
    for (int side = 0; side < 4; ++side) {
        Placed turn(m, Affine::Euler({0, 90.0f * static_cast<float>(side), 0}));
        for (float x : {-0.46f, 0.46f}) AddGlyph(m, *mark, 0.09f, {x, -0.15f}, -0.78f, -0.74f, Sun, Gold);
    }
    // A bow on top.
    for (float sx : {-1.0f, 1.0f}) {
        Placed bow(m, Affine::At({sx * 0.22f, 0.92f, 0}, {0, 0, sx * -30.0f}));
        Box(m, {0, 0, 0}, {0.4f, 0.16f, 0.3f}, Sun, 0.05f);
    }
    return model;
}

// The glow behind a mystery box as it waits to be opened: twelve flat Sun rays round a paler disc,
// 4.8 across, in the xy plane facing -z; drawn unlit, it reads as light.
Model MysteryAura() {
    Model model;
    MeshBuilder& m = model.PartMesh("Rays");
    ExtrudeStar(m, StarOutline(2.4f, 1.15f, 12), 0.02f, 0.04f, Sun, Gold);
    std::vector<Vec2> disc;
    for (Vec2 p : Circle(1.25f, 24)) disc.push_back(p);
    Extrude(m, disc, -0.01f, 0.01f, Mix(Sun, Cloud, 0.55f), Sun);
    return model;
}

// "×2" in Sun with Gold sides.
Model Multiplier() {
    Model model;
    MeshBuilder m;
    AddGlyph(m, *GlyphFor('x'), 0.26f, {-0.52f, -0.26f}, -0.2f, 0.2f, Sun, GoldEdge);
    AddGlyph(m, *GlyphFor('2'), 0.26f, {0.45f, 0}, -0.2f, 0.2f, Sun, GoldEdge);
    Centre(m, model, "Body");
    return model;
}

}  // namespace tb::meshgen
