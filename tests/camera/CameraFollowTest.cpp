// The run camera's follow: the sinking under roofs and in tunnels, the easing time, fixed shots and
// angles that cross zero.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/camera/CameraFixture.h"

namespace tb::testing {
namespace {

// Starts each test with the run camera already following: the base class loads the scene first,
// then the swing is played to its end.
class CameraFollowTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        PlayUntilFollowing();
    }
    // Where the camera settles above the followed object, with a spring quick enough to settle.
    float SettledOffsetY(GameObject& followed) {
        // Twenty frames are a third of a second, over 30 easing times of 0.01 s, so no glide is
        // left to measure. The short easing time stays set afterwards.
        camera->timeFollow = 0.01f;
        Frames(20);
        return CameraPosition().y - followed.transform().position().y;
    }
};

TEST_F(CameraFollowTest, SinksUnderRoofsAndInTunnelsOnlyWhenTheHeroIsFollowedPlainly) {
    struct Case {
        const char* name;
        float heroY;
        bool openTrack;
        void (*extra)();
        float expectedOffsetY;
    };
    auto none = [] {};
    // What is taken off the 9 is the sinking, 0.4 of the hero's height above a base. From -1 up to
    // 14 the base is -1: at 4 it is 0.4 * 5 = 2.0. Lower down the base is -20.7 and the sinking
    // stops at -5.7: at -10 it is 0.4 * 10.7 = 4.28.
    const Case cases[] = {
        {"roof at 4", 4, false, none, 9 - 2.0f},
        {"street level", -1, false, none, 9},
        {"just below the free height", 13.9f, false, none, 9 - 5.96f},
        {"free height 14", 14, false, none, 9},
        {"above the free height", 20, false, none, 9},
        {"open track", 4, true, none, 9},
        {"below the street at -10", -10, false, none, 9 - 4.28f},
        {"below the street, at the lower free height", -5.7f, false, none, 9},
        {"below the street, just under street level", -1.01f, false, none, 9},
        {"below the street, under the lower free height", -5.8f, false, none, 9 - 5.96f},
        {"trampoline", 4, false, [] { Modules::useJumper = true; }, 9},
        {"rocket", 4, false, [] { Modules::useRocket = true; }, 9},
        {"head start ride", 4, false, [] { Modules::useCable = true; }, 9},
        {"flying scene", 4, false, [] { Modules::statusGame = StatusGame::flyScene; }, 9},
        {"hero hidden for the bonus road", 4, false,
         [] { CameraController::hooks().hideMeshBonus = [](const GameObject&) { return true; }; }, 9},
        {"hero shown for the bonus road", 4, false,
         [] { CameraController::hooks().hideMeshBonus = [](const GameObject&) { return false; }; }, 9 - 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case can change is put back before extra runs, so that a ride or hook from
        // the case before cannot keep the camera up.
        Modules::allowUseHoverbike = c.openTrack;
        Modules::useJumper = Modules::useRocket = Modules::useCable = false;
        Modules::statusGame = StatusGame::play;
        CameraController::hooks() = {};
        c.extra();
        hero->transform().SetPosition({0, c.heroY, 0});
        EXPECT_NEAR(SettledOffsetY(*hero), c.expectedOffsetY, 1e-3f);
        EXPECT_NEAR(CameraPosition().z, -14, 1e-3f);
    }
}

TEST_F(CameraFollowTest, AnotherFollowedObjectNeverSinksTheCamera) {
    Modules::allowUseHoverbike = false;
    GameObject* gate = engine.Find("Gate");
    gate->transform().SetPosition({5, 4, 30});
    camera->SetObjectFollow(gate);
    EXPECT_NEAR(SettledOffsetY(*gate), 9, 1e-3f);
    EXPECT_NEAR(CameraPosition().x, 5, 1e-3f);
    EXPECT_NEAR(CameraPosition().z, 16, 1e-3f);

    // Back on the hero, one unit above the street under a roof: the camera sinks again.
    camera->SetObjectFollow(hero);
    EXPECT_NEAR(SettledOffsetY(*hero), 9 - 0.4f, 1e-3f);
}

TEST_F(CameraFollowTest, OffsetChangesMoveTheFollowAndResetReturnsIt) {
    camera->UpdateDeltaPoint({0, 2, -3});
    camera->UpdateDeltaPoint({0, 1, 0});
    // The changes add up on the run point: 9 + 2 + 1 = 12 and -14 - 3 = -17.
    EXPECT_EQ(camera->deltaPoint, (Vec3{0, 12, -17}));
    camera->timeFollow = 0.01f;
    Frames(20);
    EXPECT_NEAR(CameraPosition().y, 12, 1e-3f);
    EXPECT_NEAR(CameraPosition().z, -17, 1e-3f);
    camera->ResetDeltaPoint();
    EXPECT_EQ(camera->deltaPoint, kRunPoint);
    camera->timeFollow = 0.5f;
    camera->ResetTimeFollow();
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.3f);
}

TEST_F(CameraFollowTest, ShortEasingTimePracticallySnapsWhereTheUsualOneGlides) {
    const Vec3 start = CameraPosition();
    // Each measurement ends by bringing the camera back to rest at the start; without zeroing
    // velocityPoint the second could begin with speed left from the first. Three frames are 0.05
    // s, five easing times of 0.01 s but only a fifth of 0.25 s.
    auto afterThreeFrames = [&](float timeFollow) {
        camera->timeFollow = timeFollow;
        hero->transform().SetPosition({10, 0, 0});
        Frames(3);
        const float covered = CameraPosition().x - start.x;
        hero->transform().SetPosition({0, 0, 0});
        camera->timeFollow = 0.01f;
        Frames(30);
        camera->velocityPoint = Vec3{};
        return covered;
    };
    EXPECT_NEAR(afterThreeFrames(0.01f), 10, 0.05f);
    EXPECT_LT(afterThreeFrames(0.25f), 1.0f);
}

TEST_F(CameraFollowTest, FixedShotHoldsForItsTimeThenGlidesBackWithTheNewEasing) {
    camera->timeFollow = 0.01f;
    Frames(20);
    const Vec3 shot{0, 19.5f, -5.5f};
    const Vec3 shotAngle{25, 0, 0};
    camera->SetPointAngle(shot, shotAngle, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera->timeFollow, 1.0f);
    EXPECT_FALSE(camera->allowFollow);
    // Moved while the shot is held, which shows that the camera ignores the hero, and gives the
    // glide a new end point.
    hero->transform().SetPosition({0, 2, 0});
    int held = 0;
    // The limit of 130 frames lies just past the 120 that 2 seconds take, so a shot that never
    // lets go ends the loop and fails the time check.
    for (; held < 130 && !camera->allowFollow; ++held) {
        Frames(1);
        ASSERT_EQ(CameraPosition(), shot) << "frame " << held;
        ASSERT_EQ(cameraObject->transform().eulerAngles(), shotAngle) << "frame " << held;
    }
    EXPECT_NEAR(held * kFrame, 2.0f, 1.5f * kFrame);

    // A critically damped spring with easing time T leaves (1 + 2) e^-2 of the way after T.
    const Vec3 target = Vec3{0, 2, 0} + kRunPoint;
    // The last held frame was still at the shot, so the way starts at full length: 8.5 in height
    // and 8.5 in depth, about 12.0. After one second about 0.41 of it is left.
    const float startDistance = Vec3::Distance(CameraPosition(), target);
    Seconds(1.0f);
    const float left = Vec3::Distance(CameraPosition(), target) / startDistance;
    EXPECT_NEAR(left, 3 * std::exp(-2.0f), 0.02f);
    Seconds(6);
    EXPECT_NEAR(Vec3::Distance(CameraPosition(), target), 0, 0.01f);
}

TEST_F(CameraFollowTest, AnglesFollowTheShortWayRoundWhenTheHeroTurnsPastZero) {
    camera->timeFollow = 0.25f;
    // Set as a rotation, the hero's yaw of -20 reads back as 340.
    hero->transform().SetLocalRotation(Quat::Euler({0, -20, 0}));
    ASSERT_NEAR(hero->transform().eulerAngles().y, 340, 1e-3f);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // Folds the yaw into -180 to 180: 340 + 540 = 880, which leaves 160, and less 180 that is
        // -20.
        float yaw = std::fmod(cameraObject->transform().eulerAngles().y + 540.0f, 360.0f) - 180.0f;
        // A turn the long way round would pass through yaws outside -20 to 0 and fail on the first
        // such frame.
        ASSERT_GE(yaw, -20.01f) << "frame " << i;
        ASSERT_LE(yaw, 0.01f) << "frame " << i;
    }
    // Forward vectors are compared because one direction can read back as different angles.
    const Vec3 settled = cameraObject->transform().rotation() * Vec3{0, 0, 1};
    const Vec3 wanted = Quat::Euler({16, -20, 0}) * Vec3{0, 0, 1};
    EXPECT_NEAR(Vec3::Distance(settled, wanted), 0, 1e-3f);
}

}  // namespace
}  // namespace tb::testing
