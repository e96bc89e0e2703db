// Trains, the bus and the chaser's police car.

#include <tuple>

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

// A wheel turning about x, centred at `c`.
void Wheel(MeshBuilder& m, Vec3 c, float radius, float width, Rgb tyre = Ink, Rgb hub = Stone) {
    Placed at(m, Affine::Translate(c) * Affine::AlongX());
    Cylinder(m, {0, -width * 0.5f, 0}, radius, width, 10, tyre, tyre, 0.06f, tyre);
    Cylinder(m, {0, -width * 0.5f - 0.02f, 0}, radius * 0.5f, width + 0.04f, 8, hub, hub);
}

// A pane proud of a side wall (x = ±halfWidth): an Ink frame with glass on it.
void SideWindow(MeshBuilder& m, float side, float halfWidth, float y0, float y1, float z0, float z1,
                Rgb glass = Sky) {
    float cy = (y0 + y1) * 0.5f, cz = (z0 + z1) * 0.5f;
    Box(m, {side * (halfWidth + 0.02f), cy, cz}, {0.06f, y1 - y0 + 0.16f, z1 - z0 + 0.16f}, Ink);
    Box(m, {side * (halfWidth + 0.05f), cy, cz}, {0.04f, y1 - y0, z1 - z0}, glass);
    // A glint across the upper corner, the way the icons catch the light.
    Box(m, {side * (halfWidth + 0.075f), y1 - (y1 - y0) * 0.3f, z0 + (z1 - z0) * 0.3f},
        {0.02f, (y1 - y0) * 0.18f, (z1 - z0) * 0.25f}, SkyLight);
}

// A pane on an end wall facing -z (front) or +z (back).
void EndWindow(MeshBuilder& m, float end, float halfLength, float x0, float x1, float y0, float y1,
               Rgb glass = Sky) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    Box(m, {cx, cy, end * (halfLength + 0.02f)}, {x1 - x0 + 0.16f, y1 - y0 + 0.16f, 0.06f}, Ink);
    Box(m, {cx, cy, end * (halfLength + 0.05f)}, {x1 - x0, y1 - y0, 0.04f}, glass);
    Box(m, {x0 + (x1 - x0) * 0.25f, y1 - (y1 - y0) * 0.3f, end * (halfLength + 0.075f)},
        {(x1 - x0) * 0.2f, (y1 - y0) * 0.15f, 0.02f}, SkyLight);
}

// What carriages and the locomotive share: bogies, the body, its roof and the side livery.
// Bodies stop short of the outline of docs/art.md so that windows, doors and buffers standing
// proud of them still fit inside it.
constexpr float kCarHalfW = 2.1f, kCarHalfL = 10.85f;

void CarriageShell(MeshBuilder& m) {
    const float halfW = kCarHalfW;
    for (float z : {-7.4f, 7.4f}) {
        Box(m, {0, 0.42f, z}, {3.4f, 0.4f, 4.2f}, BoxColors::TopSides(Slate, SlateEdge), 0.06f);
        for (float dz : {-1.3f, 1.3f}) {
            for (float x : {-1.25f, 1.25f}) Wheel(m, {x, 0.38f, z + dz}, 0.38f, 0.24f, SlateEdge, Stone);
        }
    }
    Box(m, {0, 0.7f, 0}, {3.9f, 0.2f, 21.4f}, SlateEdge);
    Box(m, {0, 3.15f, 0}, {2 * halfW, 4.9f, 2 * kCarHalfL},
        BoxColors::TopSides(Cloud, Ocean).WithBottom(SlateEdge), 0.12f);
    Box(m, {0, 5.78f, 0}, {4.0f, 0.4f, 21.4f}, BoxColors::TopSides(Cloud, CloudEdge), 0.16f);
    // Flat roof units that end at the roof line of 6.0, so the roof stays one walkable height.
    for (float z : {-6.0f, 6.0f}) {
        Box(m, {0, 5.95f, z}, {2.4f, 0.1f, 3.0f}, BoxColors::TopSides(Stone, StoneEdge), 0.04f);
        for (int i = 0; i < 4; ++i)
            Box(m, {0, 5.995f, z - 1.05f + 0.7f * static_cast<float>(i)}, {2.0f, 0.01f, 0.2f}, Slate);
    }
    // Livery: a Cloud band under the windows, an Ocean-edge skirt.
    for (float side : {-1.0f, 1.0f}) {
        Box(m, {side * (halfW + 0.01f), 2.5f, 0}, {0.04f, 0.35f, 2 * kCarHalfL - 0.1f}, Cloud);
        Box(m, {side * (halfW + 0.01f), 1.0f, 0}, {0.04f, 0.5f, 2 * kCarHalfL - 0.1f}, OceanEdge);
    }
}

}  // namespace

// 4.4 × 6.0 × 22: bogies under y 0.6, windows from 3.2 to 4.6, a walkable Cloud roof at 6.0.
Model TrainCarriage() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    CarriageShell(m);
    const float halfW = kCarHalfW, halfL = kCarHalfL;
    for (float side : {-1.0f, 1.0f}) {
        // Windows between and beyond the two doors.
        for (float z0 : {-9.8f, -3.6f, -1.0f, 1.6f, 7.4f})
            SideWindow(m, side, halfW, 3.2f, 4.6f, z0, z0 + 2.0f);
        for (float dz : {-5.5f, 5.5f}) {
            Box(m, {side * (halfW + 0.02f), 2.75f, dz}, {0.05f, 4.1f, 2.1f}, Ink);
            Box(m, {side * (halfW + 0.05f), 2.75f, dz}, {0.04f, 3.9f, 1.9f}, Stone);
            Box(m, {side * (halfW + 0.07f), 2.75f, dz}, {0.02f, 3.9f, 0.06f}, StoneEdge);
            for (float wz : {-0.5f, 0.5f}) {
                Box(m, {side * (halfW + 0.08f), 3.9f, dz + wz}, {0.02f, 1.1f, 0.62f}, Sky);
            }
        }
    }
    for (float end : {-1.0f, 1.0f}) {
        // The gangway between coupled carriages, and a small end window either side of it.
        Box(m, {0, 2.9f, end * (halfL + 0.05f)}, {1.6f, 3.8f, 0.12f}, Slate, 0.04f);
        Box(m, {0, 2.9f, end * (halfL + 0.11f)}, {1.1f, 3.2f, 0.06f}, SlateEdge);
        for (float x : {-1.5f, 1.5f}) EndWindow(m, end, halfL, x - 0.35f, x + 0.35f, 3.4f, 4.5f);
        for (float x : {-1.6f, 1.6f})
            Box(m, {x, 1.2f, end * (halfL + 0.05f)}, {0.5f, 0.3f, 0.2f}, Slate, 0.05f);
    }
    return model;
}

// The same envelope as a carriage, with the driver's face towards -z.
Model TrainLocomotive() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    CarriageShell(m);
    const float halfW = kCarHalfW;
    for (float side : {-1.0f, 1.0f}) {
        SideWindow(m, side, halfW, 3.3f, 4.6f, -9.6f, -8.0f);
        for (float z0 : {-4.0f, 0.0f, 4.0f}) {
            Box(m, {side * (halfW + 0.03f), 3.6f, z0 + 1.2f}, {0.05f, 1.8f, 2.6f}, OceanEdge);
            for (int i = 0; i < 5; ++i) {
                Box(m, {side * (halfW + 0.06f), 2.9f + 0.32f * static_cast<float>(i), z0 + 1.2f},
                    {0.03f, 0.1f, 2.4f}, Slate);
            }
        }
        Box(m, {side * (halfW + 0.02f), 2.75f, -6.4f}, {0.05f, 4.1f, 1.6f}, Ink);
        Box(m, {side * (halfW + 0.05f), 2.75f, -6.4f}, {0.04f, 3.9f, 1.4f}, Stone);
    }
    // The face: a Sun warning panel, the windscreen, lamps and a buffer beam.
    const float front = -kCarHalfL;
    Box(m, {0, 1.9f, front - 0.03f}, {4.0f, 2.0f, 0.06f}, Sun);
    for (float x : {-1.2f, 0.0f, 1.2f}) {
        Placed chevron(m, Affine::At({x, 1.9f, front - 0.07f}, {0, 0, 35.0f}));
        Box(m, {0, 0, 0}, {0.3f, 2.2f, 0.03f}, Ink);
    }
    Box(m, {0, 1.9f, front - 0.09f}, {4.0f, 0.1f, 0.02f}, Ink);
    EndWindow(m, -1.0f, kCarHalfL, -1.8f, -0.15f, 3.3f, 4.7f);
    EndWindow(m, -1.0f, kCarHalfL, 0.15f, 1.8f, 3.3f, 4.7f);
    for (float x : {-1.5f, 1.5f}) {
        Placed lamp(m, Affine::Translate({x, 0.95f, front - 0.12f}) * Affine::AlongZ());
        Cylinder(m, {0, 0, 0}, 0.28f, 0.14f, 8, Slate, Cloud, 0.04f, Stone);
    }
    Box(m, {0, 0.75f, front - 0.12f}, {4.0f, 0.35f, 0.25f}, Slate, 0.06f);
    Box(m, {0, 5.25f, front - 0.05f}, {1.4f, 0.35f, 0.08f}, Ink);
    Box(m, {0, 5.25f, front - 0.1f}, {1.2f, 0.22f, 0.04f}, Sun);
    return model;
}

// 4.2 × 4.0 × 12, Tangerine, a walkable roof.
Model Bus() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    const float halfW = 2.0f, halfL = 5.8f;
    Box(m, {0, 2.2f, 0}, {2 * halfW, 3.4f, 2 * halfL},
        BoxColors::TopSides(Tangerine, Tangerine).WithBottom(TangerineEdge), 0.3f);
    Box(m, {0, 3.85f, 0}, {3.7f, 0.3f, 2 * halfL - 0.4f}, BoxColors::TopSides(Cloud, CloudEdge), 0.1f);
    Box(m, {0, 1.0f, 0}, {2 * halfW + 0.06f, 0.5f, 2 * halfL + 0.06f}, TangerineEdge, 0.08f);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            float z0 = -3.6f + 2.3f * static_cast<float>(i);
            SideWindow(m, side, halfW, 2.0f, 3.3f, z0, z0 + 1.9f);
        }
        // The door at the front.
        Box(m, {side * (halfW + 0.02f), 2.0f, -4.7f}, {0.05f, 2.9f, 1.5f}, Ink);
        Box(m, {side * (halfW + 0.05f), 2.1f, -4.7f}, {0.04f, 2.6f, 1.2f}, Sky);
        Box(m, {side * (halfW + 0.07f), 2.1f, -4.7f}, {0.02f, 2.6f, 0.06f}, Ink);
        for (float z : {-3.9f, 3.9f}) {
            Box(m, {side * (halfW - 0.2f), 0.75f, z}, {0.5f, 0.6f, 1.6f}, Ink);
            Wheel(m, {side * (halfW - 0.2f), 0.55f, z}, 0.55f, 0.4f);
        }
    }
    // Front: windscreen, destination sign, lamps and bumper.
    EndWindow(m, -1.0f, halfL, -1.7f, 1.7f, 2.0f, 3.3f);
    Box(m, {0, 3.55f, -halfL - 0.03f}, {2.6f, 0.3f, 0.06f}, Ink);
    Box(m, {0, 3.55f, -halfL - 0.07f}, {2.2f, 0.18f, 0.03f}, Sun);
    for (float x : {-1.5f, 1.5f}) Box(m, {x, 1.35f, -halfL - 0.05f}, {0.5f, 0.3f, 0.1f}, Sun, 0.04f);
    Box(m, {0, 0.75f, -halfL - 0.08f}, {3.9f, 0.4f, 0.24f}, Slate, 0.08f);
    // Back: a window and lamps.
    EndWindow(m, 1.0f, halfL, -1.5f, 1.5f, 2.3f, 3.3f);
    for (float x : {-1.5f, 1.5f}) Box(m, {x, 1.35f, halfL + 0.05f}, {0.45f, 0.3f, 0.1f}, Cherry, 0.04f);
    Box(m, {0, 0.75f, halfL + 0.08f}, {3.9f, 0.4f, 0.24f}, Slate, 0.08f);
    return model;
}

// 2.6 × 2.0 × 4.4. It chases, so unlike the obstacles its front is towards +z, the way the hero
// runs; the light bar's two lamps are parts of their own so the template can flash them.
Model PoliceCar() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    // Laid out nose to -z like the other vehicles, then turned round.
    const Affine turn = Affine::Euler({0, 180, 0});
    Placed turned(m, turn);
    Box(m, {0, 0.75f, 0}, {2.5f, 0.8f, 4.3f}, BoxColors::TopSides(Cloud, Cloud).WithBottom(Ink), 0.18f);
    TaperedBox(m, 1.15f, 1.75f, {2.3f, 2.3f}, {2.0f, 1.7f}, BoxColors::TopSides(Cloud, Ink), 0.08f);
    // Side windows on the cabin and an Ocean stripe along the doors.
    for (float side : {-1.0f, 1.0f}) {
        Box(m, {side * 1.26f, 0.8f, 0}, {0.04f, 0.22f, 3.9f}, Ocean);
        Box(m, {side * 1.26f, 0.55f, 0}, {0.03f, 0.06f, 3.9f}, OceanEdge);
        for (float z : {-1.25f, 1.25f}) Wheel(m, {side * 1.08f, 0.38f, z}, 0.38f, 0.36f);
        Box(m, {side * 1.27f, 1.0f, 0.05f}, {0.02f, 0.5f, 0.04f}, Ink);
    }
    // Windscreen and rear window read as dark glass with a glint.
    {
        Placed screen(m, Affine::At({0, 1.45f, -1.02f}, {-42, 0, 0}));
        Box(m, {0, 0, 0}, {1.85f, 0.6f, 0.04f}, Sky);
        Box(m, {-0.5f, 0.1f, -0.03f}, {0.35f, 0.1f, 0.02f}, SkyLight);
    }
    {
        Placed rear(m, Affine::At({0, 1.45f, 1.0f}, {40, 0, 0}));
        Box(m, {0, 0, 0}, {1.85f, 0.55f, 0.04f}, Sky);
    }
    for (float x : {-0.85f, 0.85f}) Box(m, {x, 0.85f, -2.17f}, {0.5f, 0.2f, 0.06f}, Sun, 0.03f);
    for (float x : {-0.9f, 0.9f}) Box(m, {x, 0.85f, 2.17f}, {0.45f, 0.18f, 0.06f}, Cherry, 0.03f);
    Box(m, {0, 0.45f, -2.14f}, {2.4f, 0.22f, 0.12f}, Slate, 0.05f);
    Box(m, {0, 0.45f, 2.14f}, {2.4f, 0.22f, 0.12f}, Slate, 0.05f);
    Box(m, {0, 1.8f, 0.1f}, {1.3f, 0.1f, 0.4f}, Slate, 0.03f);
    for (const auto& [part, x, color] :
         {std::tuple{"LightRed", -0.35f, Cherry}, std::tuple{"LightBlue", 0.35f, Ocean}}) {
        MeshBuilder& lamp = model.PartMesh(part);
        Placed at(lamp, turn);
        Box(lamp, {x, 1.9f, 0.1f}, {0.55f, 0.18f, 0.34f}, color, 0.05f);
    }
    return model;
}

}  // namespace tb::meshgen
