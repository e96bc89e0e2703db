// Building blocks, track pieces and the ramp.

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

Model BevelBox() {
    Model model;
    Box(model.PartMesh("Body"), {0, 0, 0}, {1, 1, 1}, BoxColors::TopSides(Cloud, Stone), 0.08f);
    return model;
}

Model BevelCylinder() {
    Model model;
    Cylinder(model.PartMesh("Body"), {0, -0.5f, 0}, 0.5f, 1, 12, Stone, Cloud, 0.06f, CloudEdge);
    return model;
}

Model BevelWedge() {
    Model model;
    Wedge(model.PartMesh("Body"), {0, -0.5f, 0}, {1, 1, 1}, Cloud, Stone);
    return model;
}

// 4.4 wide, rising from the ground at z = -8 to the roof of a train (6.0) at z = +8.
Model Ramp() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Wedge(m, {0, 0, 0}, {4.0f, 6.0f, 16.0f}, Stone, StoneEdge);
    // A Slate frame either side, flush with the slope, and Sun lines along its edges and its lip,
    // so the ramp reads at speed.
    for (float side : {-1.0f, 1.0f}) {
        Placed at(m, Affine::Translate({side * 2.1f, 0, 0}));
        Wedge(m, {0, 0, 0}, {0.2f, 6.0f, 16.0f}, Slate, SlateEdge);
    }
    for (float side : {-1.0f, 1.0f}) {
        Placed line(m, Affine::Translate({side * 1.8f, 3.0f, 0}) * Affine::Euler({-20.56f, 0, 0}));
        Box(m, {0, 0.005f, 0}, {0.16f, 0.01f, 17.0f}, Sun);
    }
    Box(m, {0, 0.03f, -7.8f}, {4.0f, 0.06f, 0.4f}, Sun);
    // Cross treads on the slope.
    for (int i = 1; i < 8; ++i) {
        float z = -8.0f + 2.0f * static_cast<float>(i);
        float y = 6.0f * (z + 8.0f) / 16.0f;
        Placed at(m, Affine::Translate({0, y, z}) * Affine::Euler({-20.56f, 0, 0}));
        Box(m, {0, 0.03f, 0}, {3.9f, 0.1f, 0.25f}, StoneEdge);
    }
    return model;
}

namespace {

void RailPair(MeshBuilder& m, float length) {
    for (float x : {-0.75f, 0.75f}) {
        Box(m, {x, -0.15f, 0}, {0.22f, 0.2f, length}, BoxColors::TopSides(Slate, Slate));
        Box(m, {x, -0.025f, 0}, {0.16f, 0.05f, length}, BoxColors::TopSides(Stone, SlateEdge));
    }
}

void OneSleeper(MeshBuilder& m, float z) {
    Box(m, {0, -0.35f, z}, {3.6f, 0.2f, 0.5f}, BoxColors::TopSides(Timber, TimberEdge));
}

}  // namespace

Model Rails() {
    Model model;
    RailPair(model.PartMesh("Body"), 10);
    return model;
}

Model Sleeper() {
    Model model;
    OneSleeper(model.PartMesh("Body"), 0);
    return model;
}

// One lane of railway: ballast from street level (y -1) up to the sleepers, rail tops at y 0.
Model TrackLane() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    TaperedBox(m, -1.0f, -0.45f, {5.0f, 10.0f}, {4.6f, 10.0f}, BoxColors::TopSides(Scenery(Stone), StoneEdge),
               0);
    for (int i = 0; i < 8; ++i) OneSleeper(m, -4.375f + 1.25f * static_cast<float>(i));
    RailPair(m, 10);
    return model;
}

// One lane of road, its surface at y 0, dashes along both lane edges.
Model RoadLane() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Box(m, {0, -0.5f, 0}, {5.0f, 1.0f, 10.0f}, BoxColors::TopSides(Slate, SlateEdge));
    for (float x : {-2.42f, 2.42f}) {
        for (float z : {-2.5f, 2.5f}) Box(m, {x, 0.005f, z}, {0.16f, 0.01f, 3.0f}, Cloud);
    }
    return model;
}

// The 2.5-wide strip beside the track: a kerb towards the lanes, paving slabs, raised 0.2.
Model Pavement() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Box(m, {0, -0.4f, 0}, {2.5f, 1.2f, 10.0f}, BoxColors::TopSides(Scenery(Stone), StoneEdge));
    Box(m, {-1.1f, 0.15f, 0}, {0.3f, 0.1f, 10.0f}, BoxColors::TopSides(Cloud, CloudEdge), 0.03f);
    for (int i = 0; i < 5; ++i) {
        float z = -4.0f + 2.0f * static_cast<float>(i);
        Box(m, {0.15f, 0.2f, z}, {2.1f, 0.02f, 0.06f}, Scenery(StoneEdge));
    }
    return model;
}

// A 10-long picket fence along z, on a low wall.
Model Fence() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Box(m, {0, 0.3f, 0}, {0.5f, 0.6f, 10.0f}, BoxColors::TopSides(Scenery(Stone), Scenery(StoneEdge)), 0.05f);
    Rgb wood = Scenery(Timber), woodEdge = Scenery(TimberEdge);
    for (float y : {1.3f, 2.3f})
        Box(m, {0, y, 0}, {0.12f, 0.22f, 10.0f}, BoxColors::TopSides(wood, woodEdge));
    for (int i = 0; i < 13; ++i) {
        float z = -4.8f + 0.8f * static_cast<float>(i);
        Box(m, {-0.1f, 1.75f, z}, {0.1f, 2.3f, 0.42f}, BoxColors::TopSides(Cloud, CloudEdge), 0.04f);
        // A pointed top: two ramps back to back.
        Placed tip(m, Affine::Translate({-0.1f, 2.9f, z}));
        Wedge(m, {0, 0, -0.105f}, {0.1f, 0.2f, 0.21f}, Cloud, CloudEdge);
        Placed back(m, Affine::Scale({1, 1, -1}));
        Wedge(m, {0, 0, -0.105f}, {0.1f, 0.2f, 0.21f}, Cloud, CloudEdge);
    }
    return model;
}

}  // namespace tb::meshgen
