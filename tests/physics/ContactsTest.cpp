/*
 * Loads small scenes from JSON, steps them and checks which contact and trigger hooks are called,
 * on which object and in what order. ContactRecorder components write each enter and exit to one
 * shared log as "listener.event:other", and keep the last collision and a count of stays. TakeLog
 * hands over the lines so far and empties the log, so each check sees only what happened since the
 * one before. Expected lists are exact: a missing, repeated or reordered hook fails. The last
 * tests check how settings are read and that two runs of one scene agree bit for bit.
 */
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Layers.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PhysicsTest, BoxLandsOnAScrollingPlatformRidesItAndLeavesWhenItHasPassed) {
    // A chunk: a kinematic body moved by code every step, its deck on a child.
    LoadScene(R"([
        {"name": "Platform", "components": [{"type": "Rigidbody", "isKinematic": true},
                                            {"type": "StepMover", "velocity": [0, 0, -5]},
                                            {"type": "ContactRecorder"}],
         "children": [{"name": "Deck", "components": [{"type": "BoxCollider", "size": [4, 1, 10]}]}]},
        {"name": "Box", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "freezeRotation": true},
                                                             {"type": "BoxCollider"}, {"type": "ContactRecorder"}]}])");
    // A step is 1/50 s, so this is 0.8 s, enough for the box to fall from y = 3 to its resting
    // height of 1: half the deck plus half the box.
    Steps(40);
    // The deck came into the world first, so its side (the platform's body) hears first.
    EXPECT_THAT(TakeLog(), ElementsAre("Platform.CollisionEnter:Box", "Box.CollisionEnter:Deck"));
    // A reference into the recorder, not a copy, so it is read before another enter can replace
    // it.
    const Collision& landing = Get<ContactRecorder>("Box").lastEnter;
    ASSERT_FALSE(landing.contacts.empty());
    for (const ContactPoint& c : landing.contacts) {
        // The normal is given from the listener's side: it points up, out of the deck and towards
        // the box. The contact height is the deck's top, half of its size of 1.
        EXPECT_GT(c.normal.y, 0.99f);
        EXPECT_NEAR(c.point.y, 0.5f, 0.05f);
    }
    // The collider that was hit sits on the child, but the body reported is the one on its parent.
    EXPECT_EQ(landing.rigidbody, &Get<Rigidbody>("Platform"));
    EXPECT_LT(landing.relativeVelocity.y, -3.0f);  // it was falling when it hit

    // Riding: the deck slides under it; the box neither sinks nor is dragged along.
    for (int i = 0; i < 12; ++i) {
        // After these twelve steps 1.04 s have passed and the deck ends at z = 5 - 5.2 = -0.2. The
        // box reaches back to -0.5, so it is still supported.
        Steps(1);
        Vec3 p = Position("Box");
        EXPECT_NEAR(p.y, 1.0f, 0.02f);
        EXPECT_NEAR(p.z, 0.0f, 0.01f);
    }
    // Staying in contact adds no lines to the log, only to the count of stays.
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_GT(Get<ContactRecorder>("Box").stays, 10);

    // The deck's near end passes z = -0.5 after 1.1 s; then the box falls.
    Steps(10);
    EXPECT_THAT(TakeLog(), ElementsAre("Platform.CollisionExit:Box", "Box.CollisionExit:Deck"));
    // After 62 steps the platform is at z = -6.2, which puts the deck's end at -1.2.
    EXPECT_LT(Object("Platform").transform().position().z + 5, -0.5f);
    Steps(20);
    EXPECT_LT(Position("Box").y, 0.0f);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

struct SideCase {
    const char* name;
    // GoogleTest finds this function by the argument's type and prints the case's name in messages
    // instead of its raw bytes. The other case structs do the same.
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
    Vec3 velocity;  // towards the wall
    float yaw;      // of the box's object
};

// PhysicsTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SideContactTest : public PhysicsTest, public ::testing::WithParamInterface<SideCase> {};

// The hero tells a landing from a bump by where the contact lies on its unit box.
TEST_P(SideContactTest, ContactPointsLieOnTheFaceThatHit) {
    const SideCase& c = GetParam();
    Vec3 dir = c.velocity.Normalized();
    Vec3 wallCenter = dir * 3.0f;
    // The wall is 1 thick along the motion and 10 wide across it. For velocity {4, 0, 0} it is
    // centred at x = 3, so its face is at 2.5 and the box, half a unit deep, has 2 units to go.
    Vec3 wallSize{std::fabs(dir.x) > 0.5f ? 1.0f : 10.0f, std::fabs(dir.y) > 0.5f ? 1.0f : 10.0f,
                  std::fabs(dir.z) > 0.5f ? 1.0f : 10.0f};
    LoadScene(R"([{"name": "Wall", "components": [{"type": "BoxCollider"}]},
                  {"name": "Hero", "components": [{"type": "Rigidbody", "useGravity": false, "freezeRotation": true},
                                                  {"type": "ContactRecorder"}],
                   "children": [{"name": "Box", "scale": [1, 2, 1], "components": [{"type": "BoxCollider"}]}]}])");
    // Each case loads the same scene and sets the wall, the turn and the velocity here, before the
    // first step.
    Object("Wall").transform().SetPosition(wallCenter);
    Get<BoxCollider>("Wall").size = wallSize;
    Object("Hero/Box").transform().SetLocalEulerAngles({0, c.yaw, 0});
    Get<Rigidbody>("Hero").SetVelocity(c.velocity);

    // Steps one at a time and stops at the first hook, so the pose used below to convert the
    // points is the one from the step of the hit. At speed 4 a gap of 2 takes about 25 steps; 60
    // is only the limit for a hit that never comes.
    for (int i = 0; i < 60 && ContactLog().empty(); ++i) Steps(1);
    ASSERT_THAT(TakeLog(), ElementsAre("Hero.CollisionEnter:Wall"));
    const Collision& hit = Get<ContactRecorder>("Hero").lastEnter;
    ASSERT_FALSE(hit.contacts.empty());
    // The recorder and the body are on the parent, yet the collision must name the child's
    // collider.
    EXPECT_EQ(hit.thisCollider, &Get<BoxCollider>("Hero/Box"));

    // The face that leads, in the box's own coordinates.
    Vec3 local = Object("Hero/Box").transform().rotation().Inverse() * dir;
    // Each case leads with one face, so one local component is close to 1 in size. With a yaw of
    // 90 the motion along world z becomes one along the box's x axis; for the downward case the
    // yaw makes no difference.
    int axis = std::fabs(local.x) > 0.5f ? 0 : (std::fabs(local.y) > 0.5f ? 1 : 2);
    float sign = (axis == 0 ? local.x : (axis == 1 ? local.y : local.z)) > 0 ? 1.0f : -1.0f;
    const Transform& box = Object("Hero/Box").transform();
    for (const ContactPoint& p : hit.contacts) {
        // The conversion also removes the scale, so the faces are at 0.5 on each axis. A point 1
        // below the centre of this box, which is 2 tall, becomes y = -0.5.
        Vec3 l = box.InverseTransformPoint(p.point);
        float coords[3] = {l.x, l.y, l.z};
        EXPECT_NEAR(coords[axis], 0.5f * sign, 0.06f) << "local " << l.x << ", " << l.y << ", " << l.z;
        // The other two coordinates must lie within the face, with the same margin of 0.06.
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::fabs(coords[k]), 0.56f);
        EXPECT_GT(Vec3::Dot(p.normal, -dir), 0.95f);
        EXPECT_EQ(p.otherCollider, &Get<BoxCollider>("Wall"));
    }
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sides, SideContactTest,
                         ::testing::Values(SideCase{"Right", {4, 0, 0}, 0}, SideCase{"Left", {-4, 0, 0}, 0},
                                           SideCase{"FrontTurned", {0, 0, 4}, 90},
                                           SideCase{"BackTurned", {0, 0, -4}, 180},
                                           SideCase{"Below", {0, -4, 0}, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TriggerCase {
    const char* name;
    friend void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
    const char* runnerBody;  // components that make the runner move
    // Whether hooks are expected at all; without a body on either side there are none.
    bool events;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// The case's components are pasted into the runner's list after a comma, so the text must be one
// or more complete JSON objects without a trailing comma.
TEST_P(TriggerTest, ABodyPassingATriggerEntersAndExitsOnBothObjects) {
    const TriggerCase& c = GetParam();
    LoadScene(std::string(R"([
        {"name": "Coin", "position": [0, 0, 3], "components": [{"type": "SphereCollider", "isTrigger": true},
                                                              {"type": "ContactRecorder"}]},
        {"name": "Runner", "components": [{"type": "BoxCollider"}, {"type": "ContactRecorder"}, )") +
              c.runnerBody + "]}]");
    // The runner without a body gives null here, and the kinematic one is moved by its StepMover,
    // so only the dynamic one is given a velocity.
    if (auto* rb = Object("Runner").GetComponent<Rigidbody>(); rb && !rb->isKinematic())
        rb->SetVelocity({0, 0, 5});
    Steps(60);  // 6 units: through the coin and out
    if (c.events) {
        // The coin is loaded first, so its side is told first both on entering and on leaving.
        EXPECT_THAT(TakeLog(), ElementsAre("Coin.TriggerEnter:Runner", "Runner.TriggerEnter:Coin",
                                           "Coin.TriggerExit:Runner", "Runner.TriggerExit:Coin"));
        EXPECT_GT(Get<ContactRecorder>("Runner").stays, 0);
    } else {
        EXPECT_THAT(TakeLog(), IsEmpty());
    }
    // Nothing pushes back.
    EXPECT_NEAR(Position("Runner").z, 6.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerTest,
    ::testing::Values(
        TriggerCase{"Dynamic", R"({"type": "Rigidbody", "useGravity": false})", true},
        TriggerCase{
            "Kinematic",
            R"({"type": "Rigidbody", "isKinematic": true}, {"type": "StepMover", "velocity": [0, 0, 5]})",
            true},
        TriggerCase{"NoBody", R"({"type": "StepMover", "velocity": [0, 0, 5]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer, so the lambdas in the list below cannot capture anything.
    void (*leave)(Engine&, GameObject& floor, GameObject& box);
    std::vector<std::string> expected;
    bool boxFalls;
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ColliderThatLeavesEndsItsContactsOnce) {
    const LeaveCase& c = GetParam();
    LoadScene(
        R"([{"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "ContactRecorder"}]},
                  {"name": "Box", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                                                                       {"type": "ContactRecorder"}]}])");
    // Long enough for the box to fall asleep: whatever ends its support must wake it.
    Steps(150);
    ASSERT_THAT(TakeLog(), ElementsAre("Floor.CollisionEnter:Box", "Box.CollisionEnter:Floor"));
    ASSERT_EQ(engine.GetSystem<PhysicsWorld>()->touchingPairCount(), 1);
    // A precondition of the cases in which the box falls: had it still been awake, they would not
    // show that losing the support wakes it.
    ASSERT_TRUE(Get<Rigidbody>("Box").IsSleeping());

    c.leave(engine, Object("Floor"), Object("Box"));
    // One step lets the end of the contact be handled before the stay count and the height are
    // noted.
    Steps(1);
    int staysAfter = Get<ContactRecorder>("Box").stays;
    float y = Position("Box").y;
    Steps(10);
    // The log covers all eleven steps since the change, so an exit told a second time would appear
    // as an extra line.
    EXPECT_EQ(TakeLog(), c.expected);
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>()->touchingPairCount(), 0);
    // Skipped when the box itself was deactivated, since it is then not expected to move.
    if (c.boxFalls) {
        EXPECT_EQ(Get<ContactRecorder>("Box").stays, staysAfter);
        EXPECT_LT(Position("Box").y, y - 0.1f);
    }
}

// An object that was deactivated or destroyed gets no exit hook of its own; only the other side is
// told.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(LeaveCase{"FloorDeactivated",
                                [](Engine&, GameObject& f, GameObject&) { f.SetActive(false); },
                                {"Box.CollisionExit:Floor"},
                                true},
                      LeaveCase{"FloorColliderDisabled",
                                [](Engine&, GameObject& f, GameObject&) {
                                    // Only the collider goes. The floor and its recorder stay
                                    // active, so this is the one case in which both sides hear the
                                    // exit.
                                    f.GetComponent<BoxCollider>()->SetEnabled(false);
                                },
                                {"Floor.CollisionExit:Box", "Box.CollisionExit:Floor"},
                                true},
                      LeaveCase{"FloorDestroyed",
                                [](Engine& e, GameObject& f, GameObject&) { e.Destroy(&f); },
                                {"Box.CollisionExit:Floor"},
                                true},
                      LeaveCase{"FloorDestroyedAtOnce",
                                [](Engine& e, GameObject& f, GameObject&) { e.DestroyImmediate(&f); },
                                {"Box.CollisionExit:Floor"},
                                true},
                      LeaveCase{"BoxDeactivated",
                                [](Engine&, GameObject&, GameObject& b) { b.SetActive(false); },
                                {"Floor.CollisionExit:Box"},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// Coin2 lies in the same place and stays active, which shows that hiding one coin in the middle of
// the hooks leaves the other pair alone.
TEST_F(PhysicsTest, CoinHiddenByThePickUpHookEndsOnceWithoutStaleHooks) {
    // The runner comes into the world first, so its side of the pair is told first.
    LoadScene(R"([
        {"name": "Runner", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
                                          {"type": "ContactRecorder"}]},
        {"name": "Coin", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true},
                                                              {"type": "ContactRecorder"}]},
        {"name": "Coin2", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]}])");
    Get<ContactRecorder>("Runner").onTriggerEnter = [](Collider& other) {
        // Runs while the step's hooks are being called. The coin's own side would be next, but by
        // then it is inactive, so no "Coin.TriggerEnter" is expected.
        if (other.gameObject()->name == "Coin") other.gameObject()->SetActive(false);
    };
    Get<Rigidbody>("Runner").SetVelocity({0, 0, 5});
    // Moves the runner 4 units at 0.1 a step; it overlaps the coins from about z = 1 to z = 3.
    Steps(40);
    // The hidden coin's exit is not told from inside the hook: the enter for Coin2 still comes
    // before it. Coin2's own exit waits until the runner has passed.
    EXPECT_THAT(TakeLog(), ElementsAre("Runner.TriggerEnter:Coin", "Runner.TriggerEnter:Coin2",
                                       "Runner.TriggerExit:Coin", "Runner.TriggerExit:Coin2"));
    EXPECT_EQ(Get<ContactRecorder>("Coin").stays, 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughAndEndTouchingPairs) {
    const int hero = engine.layers().NameToLayer("Hero");
    const int terrain = engine.layers().NameToLayer("Terrain");
    LoadScene(
        R"([{"name": "Floor", "layer": "Terrain", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
                  {"name": "Box", "layer": "Hero", "position": [0, 1, 0],
                   "components": [{"type": "Rigidbody", "freezeRotation": true}, {"type": "BoxCollider"}, {"type": "ContactRecorder"}]}])");
    Steps(5);
    // The box starts exactly at its resting height, so the contact exists before the layers are
    // changed.
    ASSERT_THAT(TakeLog(), ElementsAre("Box.CollisionEnter:Floor"));

    Physics::IgnoreLayerCollision(hero, terrain);
    // Asks with the layers the other way round, because the setting holds for both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(terrain, hero));
    // A pair that is already touching must end within one step, with an ordinary exit hook.
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("Box.CollisionExit:Floor"));
    Steps(30);
    EXPECT_LT(Position("Box").y, 0.0f);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PhysicsTest, KinematicTrackPiecesPairOnlyAcrossBodiesAndAnIgnoredPairComesBack) {
    // A chunk as the track builds it: one kinematic body with a coin's trigger inside a ground box.
    // A sensor on a moving body of its own is in the same ground box. The coin and the ground share
    // a body, and two solids without a dynamic body never touch: only the sensor and the ground pair.
    const int items = engine.layers().NameToLayer("Items");
    const int terrain = engine.layers().NameToLayer("Terrain");
    // Set before the scene is loaded, so the pairs are refused from the start rather than ended
    // later.
    Physics::IgnoreLayerCollision(items, terrain);
    LoadScene(R"([
        {"name": "Chunk", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "ContactRecorder"}],
         "children": [{"name": "Ground", "layer": "Terrain", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
                      {"name": "Coin", "layer": "Items", "components": [{"type": "BoxCollider", "isTrigger": true}]},
                      {"name": "Wall", "layer": "Terrain", "position": [0, 0, 1], "components": [{"type": "BoxCollider"}]}]},
        {"name": "Sensor", "layer": "Items", "position": [2, 0, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true},
                        {"type": "ContactRecorder"}, {"type": "StepMover", "velocity": [0, 0, 0.5]}]}])");
    Steps(3);
    EXPECT_THAT(TakeLog(), IsEmpty()) << "the layers ignore each other";

    // The boxes already overlap, so the pair has to be found again without anything new entering
    // the scene.
    Physics::IgnoreLayerCollision(items, terrain, false);
    Steps(3);
    // The recorder on the chunk's body speaks for its child colliders, while the sensor is told
    // the exact child. The wall spans x from -0.5 to 0.5 and so never meets the sensor at x = 2.
    EXPECT_THAT(TakeLog(), ElementsAre("Chunk.TriggerEnter:Sensor", "Sensor.TriggerEnter:Ground"));
}

TEST(PhysicsSettingsTest, BadEntriesAreLoggedAndKeepTheirDefaults) {
    Log::SetQuiet(true);
    // The count is shared by the whole process, so the test compares differences. Quiet mode does
    // not stop the counting.
    int errors = Log::ErrorCount();
    PhysicsSettings s = PhysicsSettings::FromJson(
        Json::parse(R"({"gravity": [0, -20, 0], "friction": -1, "restitution": "high",
                        "ignoreLayerCollisions": [["Hero", "Barrier"], ["Hero", "Nowhere"], 5]})"),
        "test");
    EXPECT_EQ(s.gravity, (Vec3{0, -20, 0}));
    EXPECT_EQ(s.friction, PhysicsSettings{}.friction);
    EXPECT_EQ(s.restitution, 0);
    LayerTable layers;
    ASSERT_TRUE(layers.Load(std::string(TB_ASSETS_DIR) + "/layers.json"));
    // Layer names are looked up only here, since FromJson is given no table. The unknown layer is
    // therefore counted after this call, and the valid pair beside it still takes effect.
    CollisionMatrix m = s.Matrix(layers);
    EXPECT_FALSE(m.Collide(layers.NameToLayer("Barrier"), layers.NameToLayer("Hero")));
    EXPECT_TRUE(m.Collide(layers.NameToLayer("Hero"), layers.NameToLayer("Terrain")));
    EXPECT_EQ(Log::ErrorCount() - errors, 4);  // friction, restitution, the bad pair, the unknown layer
    Log::SetQuiet(false);
}

// The same scene, stepped in a fresh engine: every pose and every hook in the same order.
std::vector<std::string> RunTumblingScene() {
    Engine engine(TB_ASSETS_DIR);
    // The log outlives the engine, so lines left by an earlier test or run would otherwise end up
    // in this trace.
    ContactLog().clear();
    engine.LoadSceneFromJson("Tumble", Json::parse(R"({"objects": [
        {"name": "Chunk", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "StepMover", "velocity": [0, 0, -3]}],
         "children": [{"name": "Road", "components": [{"type": "BoxCollider", "size": [6, 1, 30]}]},
                      {"name": "Ramp", "position": [0, 1, 2], "components": [{"type": "WedgeCollider", "size": [6, 1, 3]}]}]},
        {"name": "A", "position": [0, 3, 0], "rotation": [10, 20, 30], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "ContactRecorder"}]},
        {"name": "B", "position": [0.4, 5, 0.3], "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider"}, {"type": "ContactRecorder"}]},
        {"name": "C", "position": [-0.5, 7, 0.2], "rotation": [80, 0, 0],
         "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "direction": "z"}, {"type": "ContactRecorder"}]}]})"));
    std::vector<std::string> trace;
    for (int i = 0; i < 150; ++i) {
        // 150 frames are 2.5 s, or about 125 physics steps, so some frames have no step and the
        // frame timing is part of what is compared.
        engine.Frame(1.0f / 60.0f);
        for (const char* name : {"A", "B", "C"}) {
            const Transform& t = engine.Find(name)->transform();
            Vec3 p = t.position();
            Quat q = t.rotation();
            char line[200];
            // The %a format writes floats exactly in hexadecimal, so equal lines mean equal
            // values; rounded decimals could hide a small drift.
            std::snprintf(line, sizeof line, "%s %a %a %a %a %a %a %a", name, p.x, p.y, p.z, q.x, q.y, q.z,
                          q.w);
            trace.emplace_back(line);
        }
    }
    // The hooks go after the poses, so a single comparison of two traces covers both.
    trace.insert(trace.end(), ContactLog().begin(), ContactLog().end());
    return trace;
}

TEST(PhysicsDeterminismTest, SameInputsGiveTheSameResults) {
    Log::SetQuiet(true);
    std::vector<std::string> first = RunTumblingScene();
    std::vector<std::string> second = RunTumblingScene();
    // Pose lines never contain "Enter", so this counts hooks only. More than two are required, or
    // the runs might agree merely because nothing touched.
    EXPECT_GT(std::count_if(first.begin(), first.end(),
                            [](const std::string& s) { return s.find("Enter") != std::string::npos; }),
              2);
    EXPECT_EQ(first, second);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
