// The solver that proves the chunks passable must also find the layouts that are not.

#include <gtest/gtest.h>

#include "tests/track/PassabilitySolver.h"

namespace tb::testing {
namespace {

constexpr float kLength = 50;
constexpr float kStart = 30, kTop = 57.75f;  // the run's speeds in units per second

// x is the centre, the other pairs are extents. The values follow the member order of Solid, so
// reordering that struct changes their meaning. The default width leaves a gap of 0.6 between
// boxes in neighbouring lanes.
Solid Box(const char* name, float x, float y0, float y1, float z0, float z1, float width = 4.4f) {
    return {{x - width / 2, y0, z0}, {x + width / 2, y1, z1}, false, 0, z1 - z0, name};
}
// Its top is at y 0, where the solver's hero starts, and it is wide enough to carry all three
// lanes.
Solid Ground(float z0 = -kLength / 2, float z1 = kLength / 2) { return Box("ground", 0, -1, 0, z0, z1, 20); }
std::vector<Solid> AcrossLanes(float y0, float y1, float z0, float z1) {
    std::vector<Solid> s{Ground()};
    for (float x : {-5.0f, 0.0f, 5.0f}) s.push_back(Box("obstacle", x, y0, y1, z0, z1));
    return s;
}

// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Layout {
    const char* name;
    std::vector<Solid> solids;
    int lane;
    float speed;
    bool passable;
};

class SolverCases : public ::testing::TestWithParam<Layout> {};

TEST_P(SolverCases, FindsAWayOnlyWhereThereIsOne) {
    const Layout& l = GetParam();
    // Uses the default HeroMoves, so retuning those can turn a case around.
    PassabilitySolver solver(l.solids, kLength);
    EXPECT_EQ(solver.Find(l.lane, l.speed).found, l.passable);
}

// The ramp reaches 6 at z 0, exactly where the middle roof of the same height begins. Entering in
// lane 1 forces a change to the middle first.
std::vector<Solid> WithRamp() {
    std::vector<Solid> s = AcrossLanes(0, 6, 0, 22);
    Solid ramp = Box("ramp", 0, 0, 6, -16, 0);
    ramp.ramp = true;
    s.push_back(ramp);
    return s;
}

// At 8 high the crates are above any jump, which leaves only lane 1, two changes away from lane
// -1.
std::vector<Solid> CratesLeftAndMiddle(float z) {
    return {Ground(), Box("crates", -5, 0, 8, z, z + 1), Box("crates", 0, 0, 8, z, z + 1)};
}

// Carriages fill the outer lanes from z 10; the middle one stands beyond the chunk, or sets off
// (100 ahead of the hero) and drives in.
std::vector<Solid> MiddleCarriage(float speed) {
    std::vector<Solid> s{Ground(), Box("left", -5, 0, 6, 10, 32), Box("right", 5, 0, 6, 10, 32),
                         Box("middle", 0, 0, 6, 80, 102)};
    // Relies on the middle carriage being last in the list.
    s.back().speed = speed;
    return s;
}

// The heights sit on either side of what the moves allow. A duck is 1.3 high, so it fits under
// boards at 2.0 but not at 1.0, and a jump of 5 reaches a roof at 4 but not one at 6. Two lane
// changes take 0.5 s, about 29 units at top speed, against 15 or 35 units before the crates. A
// jump lasts about 0.88 s, some 26 units at 30 a second, against gaps of 35 and 10.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SolverCases,
    ::testing::Values(Layout{"OpenGround", {Ground()}, 0, kTop, true},
                      Layout{"CratesAcrossEveryLane", AcrossLanes(0, 8, 0, 1), 0, kStart, false},
                      Layout{"LowFencesAreJumped", AcrossLanes(0.4f, 2.0f, 0, 0.6f), 1, kTop, true},
                      Layout{"BoardsAreRolledUnder", AcrossLanes(2.0f, 5.6f, 0, 0.6f), -1, kTop, true},
                      Layout{"BoardsTooLowToRollUnder", AcrossLanes(1.0f, 5.6f, 0, 0.6f), 0, kStart, false},
                      Layout{"CarriagesWithoutARampBlock", AcrossLanes(0, 6, 0, 22), 0, kStart, false},
                      Layout{"ARampLeadsOntoTheRoofs", WithRamp(), 1, kTop, true},
                      Layout{"BusRoofsAreJumpedOnto", AcrossLanes(0, 4, -5, 7), 0, kTop, true},
                      Layout{"TwoLaneChangesNeedRoom", CratesLeftAndMiddle(-10), -1, kTop, false},
                      Layout{"TwoLaneChangesWithRoom", CratesLeftAndMiddle(10), -1, kTop, true},
                      Layout{"AStandingCarriageBeyondTheEnd", MiddleCarriage(0), 0, kStart, true},
                      Layout{"ADrivingCarriageArrivesInsideTheChunk", MiddleCarriage(-60), 0, kStart, false},
                      Layout{"AGapLongerThanAJump", {Ground(-25, -15), Ground(20, 25)}, 0, kStart, false},
                      Layout{"AGapShorterThanAJump", {Ground(-25, -5), Ground(5, 25)}, 0, kStart, true}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::testing
