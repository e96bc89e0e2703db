// Roadside buildings, trees and lamps: a step paler than anything the hero reacts to.

#include <algorithm>

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

struct BuildingStyle {
    float depth, length, height;  // x, z, y
    Rgb wall, wallEdge, trim;
    int floors;
    bool shop;  // a shop front with an awning on the ground floor
    bool balconies;
};

// A window on the street front (x = 0, facing -x).
void FrontWindow(MeshBuilder& m, float y, float z, float w, float h, Rgb frame) {
    Box(m, {-0.04f, y, z}, {0.1f, h + 0.2f, w + 0.2f}, frame);
    Box(m, {-0.08f, y, z}, {0.06f, h, w}, Scenery(Sky));
    Box(m, {-0.12f, y + h * 0.25f, z - w * 0.2f}, {0.02f, h * 0.2f, w * 0.3f}, SkyLight);
    Box(m, {-0.12f, y - h * 0.5f - 0.1f, z}, {0.14f, 0.1f, w + 0.3f}, frame);
}

}  // namespace

Model Building(int variant) {
    static const BuildingStyle styles[kBuildingCount] = {
        {10, 14, 16, Scenery(Brick), Scenery(BrickEdge), Scenery(Cloud), 4, false, false},
        {10, 10, 36, Scenery(Stone), Scenery(StoneEdge), Scenery(Ocean), 11, false, false},
        {10, 16, 12, Scenery(Cloud), Scenery(CloudEdge), Scenery(Tangerine), 2, true, false},
        {10, 20, 24, Scenery(Gold), Scenery(GoldEdge), Scenery(Cloud), 7, false, true},
    };
    const BuildingStyle& st = styles[variant % kBuildingCount];
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    const float halfL = st.length * 0.5f;
    Box(m, {st.depth * 0.5f, st.height * 0.5f, 0}, {st.depth, st.height, st.length},
        BoxColors::TopSides(st.wallEdge, st.wall), 0.15f);
    // Cornice and roof furniture.
    Box(m, {st.depth * 0.5f - 0.2f, st.height + 0.2f, 0}, {st.depth + 0.4f, 0.4f, st.length + 0.4f},
        BoxColors::TopSides(Scenery(Stone), st.trim), 0.08f);
    Box(m, {st.depth * 0.6f, st.height + 1.0f, halfL * 0.4f}, {2.0f, 1.4f, 2.4f},
        BoxColors::TopSides(Scenery(Slate), Scenery(Stone)), 0.1f);
    const float floorH = st.height / static_cast<float>(st.floors);
    // Windows on the street front and on both ends, which the camera sees as the building comes
    // down the track. A wall's windows are laid out along its local z, its face towards -x.
    auto wall = [&](float span, bool front) {
        int columns = std::max(1, static_cast<int>(span / 3.2f));
        float step = span / static_cast<float>(columns);
        for (int f = 0; f < st.floors; ++f) {
            float y = floorH * (static_cast<float>(f) + 0.55f);
            if (f == 0 && st.shop && front) continue;
            for (int c = 0; c < columns; ++c) {
                float z = -span * 0.5f + step * (static_cast<float>(c) + 0.5f);
                if (f == 0 && front && c == columns / 2) {
                    Box(m, {-0.05f, 1.4f, z}, {0.12f, 2.8f, 1.8f}, Scenery(Timber));
                    Box(m, {-0.1f, 1.4f, z + 0.5f}, {0.04f, 0.2f, 0.2f}, Scenery(Sun));
                    continue;
                }
                FrontWindow(m, y, z, step * 0.5f, floorH * 0.5f, st.trim);
                if (st.balconies && f > 0 && front) {
                    Box(m, {-0.5f, y - floorH * 0.38f, z}, {1.0f, 0.15f, step * 0.8f}, Scenery(Stone));
                    Box(m, {-0.95f, y - floorH * 0.22f, z}, {0.1f, 0.4f, step * 0.8f}, Scenery(Cloud));
                }
            }
        }
    };
    wall(st.length, true);
    for (float end : {-1.0f, 1.0f}) {
        // Turned so the wall's -x face looks along -z (or +z), its z running across the depth.
        Placed side(
            m, Affine::Translate({st.depth * 0.5f, 0, end * halfL}) * Affine::Euler({0, end * 90.0f, 0}));
        wall(st.depth - 1.0f, false);
    }
    if (st.shop) {
        // A shop window under a striped awning, and a sign board above it.
        Box(m, {-0.05f, 1.6f, 0}, {0.12f, 2.6f, st.length - 2.0f}, Scenery(Ink));
        Box(m, {-0.09f, 1.7f, 0}, {0.06f, 2.2f, st.length - 2.6f}, Scenery(Sky));
        int stripes = 10;
        for (int i = 0; i < stripes; ++i) {
            float z = -halfL + 1.0f +
                      (st.length - 2.0f) / static_cast<float>(stripes) * (static_cast<float>(i) + 0.5f);
            Placed awning(m, Affine::At({-0.8f, 3.4f, z}, {0, 0, -25}));
            Box(m, {0, 0, 0}, {1.8f, 0.1f, (st.length - 2.0f) / static_cast<float>(stripes)},
                i % 2 ? Scenery(Cloud) : Scenery(Tangerine));
        }
        Box(m, {-0.1f, 4.6f, 0}, {0.2f, 1.2f, st.length * 0.6f}, Scenery(Tangerine), 0.05f);
        Box(m, {-0.22f, 4.6f, 0}, {0.04f, 0.5f, st.length * 0.45f}, Scenery(Cloud));
    }
    return model;
}

// A round-topped tree: three stacked leafy lumps on a trunk, 7 tall.
Model Tree() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Cylinder(m, {0, 0, 0}, 0.35f, 3.0f, 6, Scenery(Timber), Scenery(TimberEdge));
    Sphere(m, {0, 3.9f, 0}, 1.8f, 8, 5, Scenery(Leaf));
    Sphere(m, {0.7f, 5.0f, 0.3f}, 1.3f, 7, 4, Scenery(LeafEdge));
    Sphere(m, {-0.5f, 5.6f, -0.3f}, 1.1f, 7, 4, Scenery(Leaf));
    return model;
}

// A street lamp 6 tall whose arm reaches over the pavement towards -x.
Model LampPost() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    Cylinder(m, {0, 0, 0}, 0.25f, 0.4f, 8, Scenery(Slate), Scenery(Slate));
    Cylinder(m, {0, 0.4f, 0}, 0.12f, 5.6f, 6, Scenery(Slate), Scenery(Slate));
    Box(m, {-0.6f, 5.9f, 0}, {1.3f, 0.14f, 0.14f}, Scenery(Slate));
    Box(m, {-1.15f, 5.75f, 0}, {0.5f, 0.2f, 0.36f}, Scenery(Slate), 0.05f);
    Box(m, {-1.15f, 5.62f, 0}, {0.4f, 0.06f, 0.28f}, Sun);
    return model;
}

}  // namespace tb::meshgen
