// The run camera's hand-over from the animator, its reset for a new run, enabling and disabling,
// and its dump section.

#include <gtest/gtest.h>

#include "tests/camera/CameraFixture.h"

namespace tb::testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, MenuFramingHoldsWithoutFollowingHoweverLongTheMenuLasts) {
    camera->CallStart();
    Frames(1);
    const Vec3 menuPose = cameraObject->transform().localPosition();
    hero->transform().SetPosition({5, 4, 0});
    Seconds(30);
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->currentStateName(), "CameraMenu");
    ExpectNear(cameraObject->transform().localPosition(), menuPose);
    EXPECT_NE(menuPose, kRunPoint);  // the menu frames the hero from the front, not from behind
    EXPECT_TRUE(camera->IsInvoking("CheckDoneAnimation"));
    EXPECT_EQ(probe->started, 0);
}

TEST_F(CameraTest, SwingEndsInRunFramingThenTheCameraTakesOverAndFollows) {
    camera->CallStart();
    Frames(1);
    animator->SetTrigger("TriPlay");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "CameraPlay");
    // Mid-swing the camera still belongs to the animator.
    Seconds(0.6f);
    EXPECT_FALSE(camera->mesStartFollow);

    for (int i = 0; i < 120 && !camera->mesStartFollow; ++i) Frames(1);
    ASSERT_TRUE(camera->mesStartFollow);
    EXPECT_EQ(probe->started, 1);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(camera->objectFollow.Get(), hero);
    EXPECT_EQ(camera->deltaPoint, kRunPoint);
    EXPECT_EQ(camera->originDeltaPoint, kRunPoint);
    EXPECT_EQ(camera->deltaAngle, kRunAngle);
    // The swing ends where the follow begins, so the hand-over does not jump.
    ExpectNear(CameraPosition(), kRunPoint, 0.05f);

    hero->transform().SetPosition({5, 0, 0});
    Seconds(3);
    ExpectNear(CameraPosition(), Vec3{5, 0, 0} + kRunPoint, 0.01f);
    ExpectNear(cameraObject->transform().eulerAngles(), kRunAngle, 0.01f);
}

TEST_F(CameraTest, CallStartPreparesAFreshRunMidShot) {
    EXPECT_FLOAT_EQ(camera->originTimeFollow, 0.3f);  // taken from the scene's value on creation
    PlayUntilFollowing();
    camera->timeFollow = 0.01f;
    camera->UpdateDeltaPoint({0, 3, 0});
    camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 5, 1);
    Frames(10);

    // The main page brings the menu framing back before the reset, setting the trigger while the
    // animator is still off: it must not linger and cut the next swing short.
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
    camera->CallStart();
    EXPECT_FALSE(camera->mesStartFollow);
    EXPECT_TRUE(camera->allowFollow);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.3f);
    EXPECT_EQ(camera->deltaPoint, Vec3{});
    EXPECT_EQ(camera->deltaAngle, Vec3{});
    EXPECT_EQ(camera->velocityPoint, Vec3{});
    EXPECT_EQ(cameraObject->transform().localPosition(), kRunPoint);
    EXPECT_EQ(cameraObject->transform().localEulerAngles(), kRunAngle);
    EXPECT_FALSE(camera->IsInvoking("StartAllowFollow"));
    EXPECT_TRUE(camera->IsInvoking("CheckDoneAnimation"));

    Seconds(10);
    EXPECT_EQ(animator->currentStateName(), "CameraMenu");
    EXPECT_FALSE(camera->mesStartFollow);
    animator->SetTrigger("TriPlay");
    Seconds(1.5f);
    EXPECT_TRUE(camera->mesStartFollow);
    EXPECT_EQ(probe->started, 2);
}

TEST_F(CameraTest, DisablingStopsThePollingAndEnablingStartsItAgain) {
    camera->CallStart();
    animator->SetTrigger("TriPlay");
    camera->SetEnabled(false);
    EXPECT_FALSE(camera->IsInvoking());
    Seconds(5);
    EXPECT_EQ(animator->currentStateName(), "CameraMenuRun");
    EXPECT_FALSE(camera->mesStartFollow);

    camera->SetEnabled(true);
    EXPECT_TRUE(camera->IsInvoking("CheckDoneAnimation"));
    Seconds(0.12f);
    EXPECT_TRUE(camera->mesStartFollow);
}

TEST_F(CameraTest, DumpSectionShowsTheCameraAndKeepsItsKeysWithoutOne) {
    PlayUntilFollowing();
    auto section = [&] {
        for (const auto& [name, writer] : engine.dumpSections())
            if (name == "camera") return writer();
        return Json();
    };
    const Json dump = section();
    EXPECT_EQ(dump["mesStartFollow"], true);
    EXPECT_EQ(dump["allowFollow"], true);
    EXPECT_FLOAT_EQ(dump["timeFollow"].get<float>(), 0.3f);
    EXPECT_NEAR(dump["position"][1].get<float>(), CameraPosition().y, 1e-5f);
    EXPECT_NEAR(dump["angles"][0].get<float>(), cameraObject->transform().eulerAngles().x, 1e-5f);

    engine.DestroyImmediate(cameraObject);
    const Json empty = section();
    for (const char* key : {"position", "angles", "timeFollow", "mesStartFollow", "allowFollow"}) {
        ASSERT_TRUE(empty.contains(key)) << key;
        EXPECT_TRUE(empty[key].is_null()) << key;
    }
}

}  // namespace
}  // namespace tb::testing
