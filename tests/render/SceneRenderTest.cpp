// Small known scenes drawn offscreen, checked by their pixels.

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

std::string Box(const std::string& name, float x, float y, float z, const std::string& material,
                float scale = 1) {
    return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) + "," + std::to_string(y) +
           "," + std::to_string(z) + R"(], "scale": [)" + std::to_string(scale) + "," +
           std::to_string(scale) + "," + std::to_string(scale) +
           R"(], "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": )" + material +
           " } ] }";
}

const char* kCamera = R"({ "name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
  "components": [ { "type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] })";

using SceneRender = RenderTest;

// A lit red box facing the camera: ambient plus the light's share by the angle between the
// surface and the light, with the light tilted about the vertical axis.
TEST_F(SceneRender, LitBoxShowsAmbientPlusLambert) {
    struct Case {
        float yaw;  // of the light, degrees; 0 shines straight onto the box's front
        int red;
    };
    const Case cases[] = {{0, 191}, {60, 128}, {180, 64}};
    for (const Case& c : cases) {
        LoadScene(std::string(R"({ "objects": [ )") + kCamera + R"(,
          { "name": "Sun", "rotation": [0, )" +
                  std::to_string(c.yaw) + R"(, 0],
            "components": [ { "type": "Light", "color": [1, 1, 1, 1], "intensity": 0.5 } ] },
          { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [0.25, 0.25, 0.25, 1] } ] },
          )" + Box("Box", 0, 0, 0, R"({ "color": [1, 0, 0, 1], "lit": true })") +
                  "] }");
        Draw("lit_box_" + std::to_string(static_cast<int>(c.yaw)));
        Rgb centre = Around(width / 2, height / 2);
        EXPECT_NEAR(centre.r, c.red, 3) << "light yaw " << c.yaw;
        EXPECT_LE(centre.g, 2);
        EXPECT_EQ(At(5, 5).r, 0) << "background stays clear";
    }
}

// Equal white boxes at growing distances sink into the fog as the linear fog rule says.
TEST_F(SceneRender, FogThickensLinearlyWithDistance) {
    std::string scene = std::string(R"({ "objects": [ )") + kCamera + R"(,
      { "name": "Env", "components": [ { "type": "RenderSettings", "fog": true, "fogColor": [0, 0, 1, 1],
          "fogStartDistance": 10, "fogEndDistance": 100 } ] })";
    const float distances[] = {5, 35, 65, 95};
    for (int i = 0; i < 4; ++i) {
        float x = -3.0f + 2.0f * static_cast<float>(i);
        float z = distances[i] - 5.0f;
        // Scaled with distance so each covers about the same patch of the screen.
        scene += "," + Box("B" + std::to_string(i), x * distances[i] / 10.0f, 0, z, R"({ "lit": false })",
                           distances[i] / 10.0f);
    }
    LoadScene(scene + "] }");
    Draw("fog");
    int previousRed = 256;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = Camera::main()->WorldToScreenPoint(Find("B" + std::to_string(i))->transform().position());
        Rgb c = Around(static_cast<int>(p.x), static_cast<int>(p.y));
        float keep =
            Clamp01((100 - (distances[i] - 0.5f * distances[i] / 10.0f)) / 90.0f);  // the front face's depth
        EXPECT_NEAR(c.r, 255 * keep, 6) << "box at " << distances[i];
        EXPECT_NEAR(c.b, 255, 3) << "fog mixes towards blue";
        EXPECT_LT(c.r, previousRed);
        previousRed = c.r;
    }
}

// A row of boxes down a long track: the bend moves far boxes down, the near ones barely, and
// switching the controller off draws the same picture as a world that never had one.
TEST_F(SceneRender, CurvedWorldBendsFarObjectsAndSwitchesOff) {
    std::string scene = R"({ "objects": [
      { "name": "Cam", "tag": "MainCamera", "position": [0, 2, -5],
        "components": [ { "type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] },
      { "name": "Bend", "components": [ { "type": "CurvedWorld", "yBend": -4, "yBias": 5 } ] })";
    for (int i = 0; i < 6; ++i)
        scene +=
            "," + Box("B" + std::to_string(i), 0, 0, 10.0f * static_cast<float>(i), R"({ "lit": false })");
    LoadScene(scene + "] }");
    GameObject* bend = Find("Bend");
    bend->SetActive(false);
    Draw("world_flat");
    std::vector<uint8_t> flat = pixels;
    bend->SetActive(true);
    Draw("world_curved");
    std::vector<uint8_t> curved = pixels;
    EXPECT_NE(flat, curved);

    // The farthest box: its flat place is empty once bent, and it shows lower down.
    Vec3 far = Camera::main()->WorldToScreenPoint(Find("B5")->transform().position());
    pixels = flat;
    EXPECT_GT(At(static_cast<int>(far.x), static_cast<int>(far.y)).r, 200);
    pixels = curved;
    EXPECT_LT(At(static_cast<int>(far.x), static_cast<int>(far.y)).r, 50);
    float drop = Find("Bend")->GetComponent<CurvedWorld>()->Offset(far.z).y;  // world units, negative
    EXPECT_LT(drop, -1.0f);
    // The nearest box sits inside the straight stretch and does not move.
    Vec3 near = Camera::main()->WorldToScreenPoint(Find("B0")->transform().position());
    EXPECT_GT(At(static_cast<int>(near.x), static_cast<int>(near.y)).r, 200);

    bend->GetComponent<CurvedWorld>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(pixels, flat);
}

// The sky fills what the world leaves empty: it never covers an opaque box, and a see-through one
// in front of it blends with the sky, not with what was there before it.
TEST_F(SceneRender, SkyShowsBehindTheWorldAndUnderSeeThroughSurfaces) {
    LoadScene(R"({ "objects": [
      { "name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
        "components": [ { "type": "Camera", "clearFlags": "skybox" } ] },
      { "name": "Env", "components": [ { "type": "RenderSettings", "skybox": { "shader": "sky",
          "colors": { "_SkyColor": "#00ff00", "_HorizonColor": "#00ff00", "_GroundColor": "#00ff00" } } } ] },
      )" + Box("Solid", -1.2f, 0, 0, R"({ "color": [1, 0, 0, 1], "lit": false })") +
              "," +
              Box("Glass", 1.2f, 0, 0, R"({ "color": [0, 0, 1, 0.5], "lit": false, "blend": "alpha" })") +
              "] }");
    Draw("sky_behind_world");
    Vec3 solid = Camera::main()->WorldToScreenPoint(Find("Solid")->transform().position());
    Vec3 glass = Camera::main()->WorldToScreenPoint(Find("Glass")->transform().position());
    EXPECT_LE(Distance(Around(static_cast<int>(solid.x), static_cast<int>(solid.y)), {255, 0, 0}), 2);
    EXPECT_LE(Distance(Around(static_cast<int>(glass.x), static_cast<int>(glass.y)), {0, 128, 127}), 3);
    EXPECT_LE(Distance(At(5, 5), {0, 255, 0}), 2) << "the sky where nothing stands";
}

}  // namespace
}  // namespace tb::testing
