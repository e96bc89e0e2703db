// The mission items, one model per kind of the mission list, in its order: star, gem, bolt, heart
// and drop. Each is centred on the origin, its face towards -z, and fits a 2-unit cube; the game
// spins them about y. Each kind has its own colour and outline, so that a player tells the item
// of the day from the coins and power-ups at a glance.

#include <cmath>

#include "tools/meshgen/Models.h"
#include "tools/meshgen/PickupParts.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

// A five-point Sun star, 1.6 across, with a paler star raised on each face.
Model Star() {
    Model model;
    MeshBuilder m;
    ExtrudeStar(m, StarOutline(0.8f, 0.36f, 5), -0.16f, 0.16f, Sun, GoldEdge);
    ExtrudeStar(m, StarOutline(0.42f, 0.19f, 5), -0.19f, -0.16f, Mix(Sun, Cloud, 0.5f), Gold);
    ExtrudeStar(m, StarOutline(0.42f, 0.19f, 5), 0.16f, 0.19f, Mix(Sun, Cloud, 0.5f), Gold);
    Centre(m, model, "Body");
    return model;
}

// A cut gem of Bubblegum: a crown of eight facets over a point, 1.5 across and 1.5 high.
Model Gem() {
    Model model;
    MeshBuilder m;
    Lathe(m, {{0, -0.75f}, {0.75f, 0.2f}, {0.5f, 0.75f}, {0, 0.75f}}, 8, [](int band) {
        return band == 0 ? BubblegumEdge : band == 1 ? Bubblegum : Mix(Bubblegum, Cloud, 0.45f);
    });
    Centre(m, model, "Body");
    return model;
}

// A Tangerine lightning bolt, 1.8 high: two slanted bars that meet in a step.
Model Bolt() {
    Model model;
    MeshBuilder m;
    const float z0 = -0.16f, z1 = 0.16f;
    Extrude(m, {{0.1f, 0.9f}, {-0.55f, -0.05f}, {-0.15f, -0.05f}, {0.35f, 0.9f}}, z0, z1, Tangerine,
            TangerineEdge, 0.03f);
    Extrude(m, {{0.15f, 0.1f}, {-0.3f, -0.9f}, {-0.1f, -0.9f}, {0.55f, 0.1f}}, z0, z1, Tangerine,
            TangerineEdge, 0.03f);
    Box(m, {0.02f, 0.02f, 0}, {0.5f, 0.2f, 0.3f}, Tangerine);
    Centre(m, model, "Body");
    return model;
}

// A Cherry heart, 1.6 wide: two round lobes over a point.
Model Heart() {
    Model model;
    MeshBuilder m;
    const float z0 = -0.18f, z1 = 0.18f;
    for (float sx : {-1.0f, 1.0f}) {
        std::vector<Vec2> lobe;
        for (Vec2 p : Circle(0.42f, 16)) lobe.push_back({p.x + sx * 0.37f, p.y + 0.3f});
        Extrude(m, lobe, z0, z1, Cherry, CherryEdge, 0.04f);
    }
    Extrude(m, {{-0.76f, 0.22f}, {0, -0.78f}, {0.76f, 0.22f}, {0, 0.5f}}, z0 + 0.01f, z1 - 0.01f, Cherry,
            CherryEdge, 0.04f);
    Centre(m, model, "Body");
    return model;
}

// A drop of Sky water, 1.8 high: a round belly narrowing to a point at the top.
Model Drop() {
    Model model;
    MeshBuilder m;
    std::vector<Vec2> profile{{0, -0.9f}};
    for (int i = 1; i <= 6; ++i) {
        const float a = 3.14159265f * (static_cast<float>(i) / 6.0f - 0.5f);
        profile.push_back({0.55f * std::cos(a), -0.35f + 0.55f * std::sin(a)});
    }
    profile.back().x = 0.3f;
    profile.push_back({0.12f, 0.55f});
    profile.push_back({0, 0.9f});
    Lathe(m, profile, 14, [](int band) { return band < 3 ? Ocean : band < 5 ? Sky : SkyLight; });
    Centre(m, model, "Body");
    return model;
}

}  // namespace

Model MissionItem(int kind) {
    switch (kind) {
        case 0:
            return Star();
        case 1:
            return Gem();
        case 2:
            return Bolt();
        case 3:
            return Heart();
        default:
            return Drop();
    }
}

}  // namespace tb::meshgen
