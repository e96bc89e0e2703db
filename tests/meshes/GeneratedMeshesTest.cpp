// The models the build generates: every one the game names exists, loads through the renderer's
// mesh library and has the size docs/art.md gives it, so that jumps, ducks and lanes work out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/MeshLibrary.h"
#include "tests/meshes/FigureFixture.h"

namespace tb::testing {
namespace {

constexpr float kAny = std::numeric_limits<float>::infinity();
constexpr float kEps = 0.011f;

struct Range {
    float lo = -kAny, hi = kAny;
};

// A model standing on y = 0 (or, for track, topped at 0), centred on x.
struct StandingCase {
    const char* mesh;
    Range width, top, length;
    Range bottom{-kEps, kEps};
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.mesh; }

void ExpectIn(float v, Range r, const std::string& what) {
    EXPECT_GE(v, r.lo - 1e-4f) << what;
    EXPECT_LE(v, r.hi + 1e-4f) << what;
}

class StandingModel : public AssetEngineTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingModel, HasTheSizeOfTheScaleRules) {
    const StandingCase& c = GetParam();
    MeshRef mesh = MeshLibrary::Get(*engine, c.mesh);
    ASSERT_TRUE(mesh) << c.mesh << " is not generated or does not load";
    const MeshBounds& b = mesh->bounds;
    ExpectIn(b.max.x - b.min.x, c.width, "width");
    ExpectIn(b.max.y, c.top, "top");
    ExpectIn(b.max.z - b.min.z, c.length, "length");
    ExpectIn(b.min.y, c.bottom, "bottom");
    EXPECT_NEAR(b.min.x + b.max.x, 0, 0.02f) << "centred across the lane";
}

// An ordinary jump gains 5 and a power-shoe jump 7: the jump-over barrier stays under 5, a train
// roof and the roll-under board over it, the train roof under 7 and the full barrier over it.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, StandingModel,
    ::testing::Values(StandingCase{"barrierJump", {4.3f, 4.4f}, {1.95f, 2.0f}, {0.2f, 0.6f}},
                      StandingCase{"barrierRoll", {4.3f, 4.4f}, {5.5f, 5.6f}, {0.2f, 0.6f}},
                      StandingCase{"barrierFull", {4.3f, 4.4f}, {7.95f, 8.0f}, {0.8f, 1.2f}},
                      StandingCase{"trainCarriage", {4.2f, 4.4f}, {5.95f, 6.0f}, {21.8f, 22.0f}},
                      StandingCase{"trainLocomotive", {4.2f, 4.4f}, {5.95f, 6.0f}, {21.8f, 22.0f}},
                      StandingCase{"ramp", {4.3f, 4.4f}, {5.95f, 6.02f}, {15.9f, 16.05f}},
                      StandingCase{"bus", {4.0f, 4.2f}, {3.95f, 4.0f}, {11.8f, 12.0f}},
                      StandingCase{"policeCar", {2.4f, 2.6f}, {1.8f, 2.0f}, {4.2f, 4.4f}}),
    [](const auto& info) { return std::string(info.param.mesh); });

// Track pieces are 10 long; rails and road are topped at the running surface y = 0, the ballast
// reaches down to street level.
INSTANTIATE_TEST_SUITE_P(
    Track, StandingModel,
    ::testing::Values(
        StandingCase{"trackLane", {4.9f, 5.0f}, {-kEps, kEps}, {9.99f, 10.0f}, {-1.0f - kEps, -1.0f + kEps}},
        StandingCase{"roadLane", {4.9f, 5.0f}, {-kEps, kEps}, {9.99f, 10.0f}, {-1.0f - kEps, -0.2f}},
        StandingCase{"rails", {1.6f, 1.8f}, {-kEps, kEps}, {9.99f, 10.0f}, {-0.5f, -0.1f}},
        StandingCase{"pavement", {2.5f, 2.5f}, {0.15f, 0.25f}, {9.99f, 10.0f}, {-1.0f - kEps, -0.2f}}),
    [](const auto& info) { return std::string(info.param.mesh); });

// Pick-ups float at their centre height, so they are centred on the origin; each fits the 2-unit
// cube of its trigger.
struct PickupCase {
    std::string mesh;
    Vec3 maxSize{2, 2, 2};
    Vec3 minSize{0, 0, 0};
};

void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.mesh; }

class Pickup : public AssetEngineTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickup, IsCentredAndFitsItsSize) {
    const PickupCase& c = GetParam();
    MeshRef mesh = MeshLibrary::Get(*engine, c.mesh);
    ASSERT_TRUE(mesh) << c.mesh << " is not generated or does not load";
    Vec3 size = mesh->bounds.max - mesh->bounds.min;
    Vec3 centre = mesh->bounds.center();
    for (int i = 0; i < 3; ++i) {
        float s = i == 0 ? size.x : i == 1 ? size.y : size.z;
        float lo = i == 0 ? c.minSize.x : i == 1 ? c.minSize.y : c.minSize.z;
        float hi = i == 0 ? c.maxSize.x : i == 1 ? c.maxSize.y : c.maxSize.z;
        EXPECT_GE(s, lo - 1e-4f) << "axis " << i;
        EXPECT_LE(s, hi + 1e-4f) << "axis " << i;
    }
    EXPECT_LT(centre.Length(), 0.15f) << "centred on the origin";
}

std::vector<PickupCase> Pickups() {
    std::vector<PickupCase> c = {
        {"coin", {1.25f, 1.25f, 0.25f}, {1.15f, 1.15f, 0.2f}},
        {"key", {1.62f, 1.0f, 0.25f}, {1.55f, 0, 0}},
        {"mysteryBox", {1.7f, 2.0f, 1.7f}, {1.6f, 1.6f, 1.6f}},
        {"multiplier"},
        {"powerShoes"},
        {"magnet"},
        {"jetpack"},
        {"trampoline"},
        {"headStartRide"},
        {"balloon"},
        {"parasol"},
    };
    for (int i = 1; i <= 6; ++i)
        c.push_back({"hoverboard00" + std::to_string(i), {2, 2, 2.01f}, {0, 0, 1.95f}});
    // Challenge letters: 2.0 tall and 0.5 deep.
    for (char l = 'A'; l <= 'Z'; ++l)
        c.push_back({std::string("letter") + l, {2.0f, 2.0f, 0.5f}, {0.8f, 2.0f, 0.5f}});
    // Mission items: at least 1 across and 1.4 high, flat enough to read as a token.
    for (int i = 0; i < 5; ++i)
        c.push_back({"missionItem" + std::to_string(i), {2.0f, 2.0f, 1.6f}, {1.0f, 1.4f, 0.3f}});
    return c;
}

INSTANTIATE_TEST_SUITE_P(PickUps, Pickup, ::testing::ValuesIn(Pickups()),
                         [](const auto& info) { return info.param.mesh; });

// The hero rolls through the open space under the board: nothing of the barrier may hang below
// 2.0 between its posts.
TEST_F(AssetEngineTest, RollUnderBarrierLeavesItsLaneOpenBelowTheBoard) {
    MeshRef mesh = MeshLibrary::Get(*engine, "barrierRoll");
    ASSERT_TRUE(mesh);
    for (const Vertex& v : mesh->vertices) {
        if (std::fabs(v.position.x) < 1.9f) {
            EXPECT_GE(v.position.y, 2.0f - 1e-3f) << "at x " << v.position.x;
        }
    }
}

// Scenery and building blocks exist and load; buildings stand beside the track, 12 to 40 tall,
// reaching over the pavement at most.
TEST_F(AssetEngineTest, SceneryLoadsAndStaysOffTheTrack) {
    for (const char* name :
         {"bevelBox", "bevelCylinder", "bevelWedge", "sleeper", "fence", "tree", "lampPost", "shoe"}) {
        EXPECT_TRUE(MeshLibrary::Get(*engine, name)) << name;
    }
    for (const char* name : {"building001", "building002", "building003", "building004"}) {
        MeshRef mesh = MeshLibrary::Get(*engine, name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_GE(mesh->bounds.max.y, 12.0f) << name;
        EXPECT_LE(mesh->bounds.max.y, 42.0f) << name;
        EXPECT_GE(mesh->bounds.min.x, -2.5f) << name << " reaches past the pavement";
        EXPECT_NEAR(mesh->bounds.min.y, 0, kEps) << name;
    }
}

}  // namespace
}  // namespace tb::testing
