// Several cameras: layer masks, viewports, drawing order and a render target read back to memory.

#include "platform/render/Camera.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

using Cameras = RenderTest;

// Both cubes sit at the origin, so the layer masks decide who draws them: mask 1 is bit 0, the
// default layer, and mask 32 is bit 5, the UI layer. Depth sets the order; Inset must follow
// World, whose solid clear would otherwise wipe the green cube.
TEST_F(Cameras, MasksViewportsOrderAndReadBackTarget) {
    LoadScene(R"({ "objects": [
      { "name": "World", "position": [0, 0, -5], "components": [ { "type": "Camera", "depth": 0, "cullingMask": 1,
          "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] },
      { "name": "Inset", "position": [0, 0, -5], "components": [ { "type": "Camera", "depth": 1, "cullingMask": 32,
          "clearFlags": "depthOnly", "rect": [0.5, 0, 0.5, 1] } ] },
      { "name": "Stream", "position": [0, 0, -5], "components": [ { "type": "Camera", "depth": 5, "cullingMask": 1,
          "clearFlags": "solidColor", "backgroundColor": [0, 0, 1, 1],
          "targetTexture": { "renderTarget": [64, 64], "name": "TestStream", "readBack": true } } ] },
      { "name": "Red", "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "lit": false, "color": [1, 0, 0, 1] } } ] },
      { "name": "Green", "layer": "UI", "components": [ { "type": "MeshRenderer", "mesh": "cube",
          "material": { "lit": false, "color": [0, 1, 0, 1] } } ] } ] })");
    Draw("cameras");
    // Red is sampled left of the middle because Inset draws over the right half.
    EXPECT_EQ(Distance(At(200, 400), {255, 0, 0}), 0) << "the world camera draws only the default layer";
    EXPECT_EQ(Distance(At(360, 400), {0, 255, 0}), 0)
        << "the inset camera draws the UI layer in the right half";
    // The black here is World's background, kept because a depthOnly clear leaves colour alone.
    EXPECT_EQ(Distance(At(450, 400), {0, 0, 0}), 0) << "and only clears depth there";
    // Stream draws last and clears to blue, so blue here would mean that it reached the screen.
    EXPECT_EQ(Distance(At(100, 700), {0, 0, 0}), 0) << "the target camera leaves the screen alone";

    const TextureRef& target = Find("Stream")->GetComponent<Camera>()->targetTexture;
    ASSERT_TRUE(target && target->isRenderTarget());
    // In the 64 by 64 target the centre falls on the red cube and the corner on the blue
    // background.
    Color centre = target->GetPixel(32, 32), corner = target->GetPixel(2, 2);
    EXPECT_GT(centre.r, 0.99f);
    EXPECT_LT(centre.b, 0.01f);
    EXPECT_GT(corner.b, 0.99f);
    EXPECT_EQ(TextureLibrary::Get(*engine, "TestStream"), target)
        << "other scene data finds the target by name";

    // Switching the world camera off leaves its part of the screen to nothing but the clear.
    Find("World")->GetComponent<Camera>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(Distance(At(200, 400), {0, 0, 0}), 0);
}

}  // namespace
}  // namespace tb::testing
