// The critically damped spring shared by the camera and the scroll views.

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace tb {
namespace {

// Runs the scalar and the Vec3 form side by side on the same journey, with x and z mirrored, so
// the two can be compared at every step.
TEST(SmoothDampTest, ArrivesWithoutOvershootAndStandsStillInAPausedFrame) {
    struct Case {
        const char* name;
        float from, to, smoothTime;
    };
    // The last case has a smooth time of zero, which must neither divide by zero nor stop the
    // value from arriving.
    const Case cases[] = {{"upwards", 0, 10, 0.25f}, {"downwards", 3, -7, 0.5f}, {"tiny time", 0, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.from, v = 0;
        Vec3 p{c.from, 0, -c.from}, pv;
        const Vec3 goal{c.to, 0, -c.to};
        // 600 steps are 10 s, twenty times the longest smooth time here.
        for (int i = 0; i < 600; ++i) {
            const float before = x;
            x = SmoothDamp(x, c.to, v, c.smoothTime, 1.0f / 60);
            p = SmoothDamp(p, goal, pv, c.smoothTime, 1.0f / 60);
            ASSERT_LE(std::fabs(x - c.to), std::fabs(before - c.to)) << "step " << i;
            // The product stays non-negative while x is on the goal's side of its start. Going
            // from 3 to -7, x = 1 gives (1 - 3) * (-7 - 3) = 20.
            ASSERT_GE((x - c.from) * (c.to - c.from), 0) << "step " << i;
            ASSERT_LE(Vec3::Dot(p - goal, Vec3{c.from, 0, -c.from} - goal), Vec3::Dot(goal, goal) * 4 + 1);
            ASSERT_NEAR(p.x, x, 1e-3f) << "the point moves as its parts do on a straight line";
        }
        EXPECT_NEAR(x, c.to, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(p, goal), 0, 1e-4f);

        float paused = 4, pausedVelocity = 2;
        // A zero time step must return the position unchanged even though the velocity is not
        // zero.
        EXPECT_EQ(SmoothDamp(paused, c.to, pausedVelocity, c.smoothTime, 0), 4);
        Vec3 pausedPoint{4, 4, 4}, pausedPointVelocity{1, 1, 1};
        EXPECT_EQ(SmoothDamp(pausedPoint, goal, pausedPointVelocity, c.smoothTime, 0), (Vec3{4, 4, 4}));
    }
}

TEST(SmoothDampTest, LeavesTheTextbookShareOfTheWayAfterOneSmoothTime) {
    // From rest, a critically damped spring with omega = 2 / T has (1 + 2) e^-2 of the way left at T.
    float x = 0, v = 0;
    // Sixty steps of 1/60 s add up to one smooth time. About 0.406 of the way should be left, and
    // the tolerance allows for the finite steps.
    for (int i = 0; i < 60; ++i) x = SmoothDamp(x, 1, v, 1.0f, 1.0f / 60);
    EXPECT_NEAR(1 - x, 3 * std::exp(-2.0f), 0.005f);
}

}  // namespace
}  // namespace tb
