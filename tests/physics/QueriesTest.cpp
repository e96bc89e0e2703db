/*
 * Checks what physics queries report about colliders loaded from scene JSON: ray casts, sphere
 * overlaps and world bounds, and how layer masks and collider references are read from scene data.
 * Most queries run against one column of boxes around x = z = 0, so expected values are plain
 * heights along y. Ray and bounds cases are table rows fed to one parameterised body each, so a
 * new case needs only a row. Each test gets its own engine from the fixture and must load a scene
 * before it looks up objects.
 */
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// A floor, a trigger above it, an obstacle above that, and the caster on top.
constexpr const char* kTower = R"([
    {"name": "Floor", "layer": "Terrain", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Coin", "layer": "Items", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Bus", "layer": "Barrier", "position": [0, 4, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Hero", "layer": "Hero", "position": [0, 6, 0],
     "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "ContactRecorder"}],
     "children": [{"name": "Box", "layer": "Hero", "components": [{"type": "BoxCollider"}]}]}])";

struct RayCase {
    // Also becomes the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::vector<const char*> layers;  // empty: all
    bool ignoreHero;
    const char* expected;  // nullptr: no hit
    // Height of the face the ray should meet; not read when expected is nullptr.
    float pointY;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, NearestSolidHit) {
    const RayCase& c = GetParam();
    LoadScene(kTower);
    Steps(1);
    // An empty list keeps all layers; otherwise the mask is built up from 0, so {"Water"} lets
    // nothing in the tower through.
    int mask = Physics::kAllLayers;
    if (!c.layers.empty()) {
        mask = 0;
        for (const char* l : c.layers) mask |= LayerTable::Mask(engine.layers().NameToLayer(l));
    }
    RaycastHit hit;
    // The ignored body sits on Hero while the collider is on its child Box, so the skip has to
    // reach colliders below the body's own object.
    bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, mask, hit,
                                  c.ignoreHero ? &Get<Rigidbody>("Hero") : nullptr);
    if (!c.expected) {
        EXPECT_FALSE(found);
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    // Ends the test on a miss, because the checks below go through the hit's object.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.point.y, c.pointY, 1e-4f);
    // Distance is in world units whatever the length of the direction: from y = 6 along (0, -2, 0)
    // to the Bus top at 4.5 it is 1.5 * 2 / 2 = 1.5, not 0.75.
    EXPECT_NEAR(hit.distance,
                std::fabs(c.origin.y - c.pointY) * c.direction.Length() / std::fabs(c.direction.y), 1e-4f);
    // The normal faces back against the ray: up for a ray going down, down for one going up.
    EXPECT_NEAR(hit.normal.y, c.direction.y < 0 ? 1.0f : -1.0f, 1e-4f);
}

constexpr float kUnlimited = Physics::kInfinity;

// Rays from 3.2 start just under the Bus and pass through Coin to reach Floor at 3.2 - 0.5 = 2.7,
// which the limits 2.6 and 2.8 bracket. HonoursTheMask includes Coin's layer, so there it is the
// trigger flag alone that keeps Coin from being hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"HitsTheCasterWithoutIgnore", {0, 8, 0}, {0, -1, 0}, kUnlimited, {}, false, "Box", 6.5f},
        RayCase{"SkipsTheCastersOwnCollider", {0, 8, 0}, {0, -1, 0}, kUnlimited, {}, true, "Bus", 4.5f},
        RayCase{
            "StartingInsideMissesThatCollider", {0, 6, 0}, {0, -2, 0}, kUnlimited, {}, false, "Bus", 4.5f},
        RayCase{"SkipsTriggers", {0, 3.2f, 0}, {0, -1, 0}, kUnlimited, {}, false, "Floor", 0.5f},
        RayCase{
            "HonoursTheMask", {0, 8, 0}, {0, -1, 0}, kUnlimited, {"Terrain", "Items"}, false, "Floor", 0.5f},
        RayCase{"MaskWithNothingOnIt", {0, 8, 0}, {0, -1, 0}, kUnlimited, {"Water"}, false, nullptr, 0},
        RayCase{"StopsAtMaxDistance", {0, 3.2f, 0}, {0, -1, 0}, 2.6f, {}, false, nullptr, 0},
        RayCase{"ReachesAtMaxDistance", {0, 3.2f, 0}, {0, -1, 0}, 2.8f, {}, false, "Floor", 0.5f},
        RayCase{"UpwardsFromBelowTheBus", {0, 3, 0}, {0, 3, 0}, kUnlimited, {}, false, "Bus", 3.5f},
        RayCase{
            "FarAwayStillPrecise", {0, 300, 0}, {0, -1, 0}, kUnlimited, {"Terrain"}, false, "Floor", 0.5f},
        RayCase{"ZeroDirection", {0, 8, 0}, {0, 0, 0}, kUnlimited, {}, false, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, OverlapSphereFindsTriggersAndSolidsOnTheMask) {
    LoadScene(kTower);
    Steps(1);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name);
        return out;
    };
    // The sphere spans y = 1.8 to 4.2. Coin's top and the Bus's bottom are 0.5 from its centre,
    // Floor and Box 2.5. Unlike a ray cast, an overlap reports triggers.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 3, 0}, 1.2f)), ElementsAre("Coin", "Bus"));
    // ElementsAre also pins the order of the results, which here is that of the scene data.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 3, 0}, 10)), ElementsAre("Floor", "Coin", "Bus", "Box"));
    LayerMask items = LayerMask::Named(engine.layers(), {"Items", "Hero"});
    EXPECT_THAT(names(Physics::OverlapSphere({0, 3, 0}, 10, items.value)), ElementsAre("Coin", "Box"));

    // No step runs from here on, so the queries themselves must notice the disabled collider and
    // the new one.
    Get<BoxCollider>("Coin").SetEnabled(false);
    EXPECT_THAT(names(Physics::OverlapSphere({0, 3, 0}, 1.2f)), ElementsAre("Bus"));
    // A collider added since the last step is found at once.
    GameObject* late = engine.CreateObject("Late");
    late->transform().SetPosition({0, 3, 0});
    late->AddComponent<BoxCollider>();
    // The small sphere lies wholly inside Late's box and touches no face of it, yet must count as
    // an overlap. Coin and Bus are 0.5 away, out of its reach.
    EXPECT_THAT(names(Physics::OverlapSphere({0, 3, 0}, 0.1f)), ElementsAre("Late"));
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsIncludingAShrunkBodyChild) {
    LoadScene(kTower);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 9, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-4f);

    // A duck: the hero's box halves its height and sits lower, as the hero does it.
    Transform& box = Object("Hero/Box").transform();
    // Half height around a centre lowered by 0.25 puts the box at 5.5 to 6.0: the top drops by 0.5
    // and the bottom stays where it was.
    box.SetLocalScale({1, 0.5f, 1});
    box.SetLocalPosition({0, -0.25f, 0});
    // The obstacle moves with its chunk.
    Object("Bus").transform().SetPosition({2, 4, 0});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 9, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Box");
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-4f);
    // Starts below the box's bottom at 5.5, so only a Bus left behind at x = 0 could stop the ray
    // before Floor.
    ASSERT_TRUE(Physics::Raycast({0, 5.4f, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
    ASSERT_TRUE(Physics::Raycast({2, 9, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Bus");
}

struct BoundsCase {
    const char* name;
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
    const char* object;  // scene data of one object named "X"
    Vec3 center;
    Vec3 extents;
};

class BoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// Bounds are read straight after loading, without a step, so they must come from the current
// transforms.
TEST_P(BoundsTest, WorldBoundsFromSceneData) {
    const BoundsCase& c = GetParam();
    LoadScene(std::string("[") + c.object + "]");
    Bounds b = Object("X").GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, c.center.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, c.extents.z, 1e-4f);
    // Bounds are closed: the max corner itself is inside, and a point 0.001 above it is outside.
    EXPECT_TRUE(b.Contains(b.max()));
    EXPECT_FALSE(b.Contains(b.max() + Vec3{0, 0.001f, 0}));
}

// TurnedScaledBox: half sizes (0.5, 1, 2) scale to (1, 1, 2), and the turn about y swaps x and z
// to (2, 1, 1); the local centre one unit along z lands on +x, giving (2, 2, 3). A capsule's
// height includes its round ends, so height 1 with radius 1 is raised to 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTest,
    ::testing::Values(
        BoundsCase{"TurnedScaledBox",
                   R"({"name": "X", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 1],
                       "components": [{"type": "BoxCollider", "size": [1, 2, 4], "center": [0, 0, 1]}]})",
                   {2, 2, 3},
                   {2, 1, 1}},
        BoundsCase{"SphereTakesTheLargestScale",
                   R"({"name": "X", "scale": [1, 3, 2], "components": [{"type": "SphereCollider"}]})",
                   {0, 0, 0},
                   {1.5f, 1.5f, 1.5f}},
        BoundsCase{
            "CapsuleAlongZ",
            R"({"name": "X", "components": [{"type": "CapsuleCollider", "height": 4, "direction": "z"}]})",
            {0, 0, 0},
            {0.5f, 0.5f, 2}},
        BoundsCase{
            "CapsuleNeverShorterThanWide",
            R"({"name": "X", "components": [{"type": "CapsuleCollider", "radius": 1, "height": 1, "direction": 0}]})",
            {0, 0, 0},
            {1, 1, 1}},
        BoundsCase{
            "WedgeFillsItsBox",
            R"({"name": "X", "position": [0, 1, 0], "components": [{"type": "WedgeCollider", "size": [2, 2, 4]}]})",
            {0, 1, 0},
            {1, 1, 2}},
        BoundsCase{"HullOnAChild",
                   R"({"name": "P", "position": [5, 0, 0], "children": [{"name": "X", "position": [0, 1, 0],
                       "components": [{"type": "ConvexHullCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 2, 0], [0, 0, 3]]}]}]})",
                   {5.5f, 2, 1.5f},
                   {0.5f, 1, 1.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a game component holds: a mask by layer names, and a collider by reference.
class ProbeSettings : public Component {
public:
    LayerMask mask;
    Handle<Collider> target;
    static void Describe(TypeDescriber<ProbeSettings>& d) {
        d.Field("mask", &ProbeSettings::mask).Field("target", &ProbeSettings::target);
    }
};
TB_COMPONENT(ProbeSettings)

TEST_F(PhysicsTest, SceneDataNamesLayerMasksAndColliders) {
    // Probe comes before Hero in the data, so its target names an object further down and has to
    // resolve all the same.
    LoadScene(
        R"([{"name": "Probe", "components": [{"type": "ProbeSettings", "mask": ["Terrain", "Barrier"], "target": "Hero/Box"}]},
                  {"name": "Hero", "children": [{"name": "Box", "components": [{"type": "CapsuleCollider"}]}]}])");
    ProbeSettings& p = Get<ProbeSettings>("Probe");
    EXPECT_EQ(p.mask, LayerMask::Named(engine.layers(), {"Terrain", "Barrier"}));
    EXPECT_EQ(p.target.Get(), Object("Hero/Box").GetComponent<CapsuleCollider>());
    // Writing gives the layer names back, not the number.
    EXPECT_EQ(p.type().WriteFields(p)["mask"], Json::parse(R"(["Terrain", "Barrier"])"));

    // An unknown layer name costs one logged error and is left out; the names beside it still
    // apply.
    int errors = Log::ErrorCount();
    LoadScene(
        R"([{"name": "Probe", "components": [{"type": "ProbeSettings", "mask": ["Terrain", "Nowhere"]}]}])");
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(Get<ProbeSettings>("Probe").mask, LayerMask::Named(engine.layers(), {"Terrain"}));
    // A plain number is taken as the mask value itself.
    LoadScene(R"([{"name": "Probe", "components": [{"type": "ProbeSettings", "mask": 5}]}])");
    EXPECT_EQ(Get<ProbeSettings>("Probe").mask.value, 5);
}

}  // namespace
}  // namespace tb::testing
