#pragma once
// The main camera as the game scene holds it: a rig with the camera inside, the camera's animator
// on the shared controller next to the run camera, and a hero standing at the rig's origin.

#include <string>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "run/CameraController.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {

// Stands in for the main page, which starts the run when the camera's swing ends.
class RunStartProbe : public Component {
public:
    int started = 0;
    void StartMainGame() { ++started; }
    static void Describe(TypeDescriber<RunStartProbe>& d) {
        d.Operation("StartMainGame", &RunStartProbe::StartMainGame);
    }
};

class CameraTest : public StateTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    const Vec3 kRunPoint{0, 9, -14};
    const Vec3 kRunAngle{16, 0, 0};

    void SetUp() override {
        CameraController::hooks() = {};
        Json scene = Json::parse(R"({"objects": [
            {"name": "parentCam", "children": [
                {"name": "MainCamera", "tag": "MainCamera", "components": [
                    {"type": "RunStartProbe"},
                    {"type": "Animator", "controller": "camera/MainCamera"},
                    {"type": "CameraController", "timeFollow": 0.3, "originPoint": [0, 9, -14],
                     "originAngle": [16, 0, 0]}]}]},
            {"name": "Hero"},
            {"name": "Gate"}]})");
        ASSERT_TRUE(engine.LoadSceneFromJson("MainGame", scene));
        cameraObject = engine.Find("parentCam/MainCamera");
        camera = cameraObject->GetComponent<CameraController>();
        animator = cameraObject->GetComponent<Animator>();
        probe = cameraObject->GetComponent<RunStartProbe>();
        hero = engine.Find("Hero");
        Modules::mainCharacter = hero;
    }
    void TearDown() override { CameraController::hooks() = {}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // From the menu through the swing until the run camera has taken over.
    void PlayUntilFollowing() {
        camera->CallStart();
        Frames(1);
        animator->SetTrigger("TriPlay");
        for (int i = 0; i < 300 && !camera->mesStartFollow; ++i) Frames(1);
        ASSERT_TRUE(camera->mesStartFollow);
    }

    Vec3 CameraPosition() const { return cameraObject->transform().position(); }

    GameObject* cameraObject = nullptr;
    CameraController* camera = nullptr;
    Animator* animator = nullptr;
    RunStartProbe* probe = nullptr;
    GameObject* hero = nullptr;
};

}  // namespace tb::testing
