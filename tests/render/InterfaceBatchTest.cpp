// The interface's batches: quads keep their own textures whatever the number of textures a batch
// holds, and triangles clear at every corner leave the picture as it was and cost no drawing.

#include <memory>
#include <vector>

#include "platform/render/InterfaceBatch.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

using InterfaceBatches = RenderTest;

const char* kBlack = R"({ "objects": [ { "name": "Cam", "components": [ { "type": "Camera",
    "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] } ] })";

Rgb Colour(int i) { return {(i * 53 + 30) % 256, (i * 97 + 40) % 256, (i * 151 + 80) % 256}; }

TEST_F(InterfaceBatches, EachQuadShowsItsOwnTextureAtEveryBatchSize) {
    LoadScene(kBlack);
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 20; ++i) {
        Rgb c = Colour(i);
        auto t = std::make_shared<Texture>(1, 1);
        t->SetPixels(1, 1,
                     {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
        textures.push_back(t);
    }
    int count = 0;
    auto cell = [](int i) {
        return Vec2{20.0f + 90.0f * static_cast<float>(i % 5), 40.0f + 90.0f * (i / 5)};
    };
    renderer->AddOverlay([&](InterfaceBatch& ui) {
        for (int i = 0; i < count; ++i) {
            Vec2 p = cell(i);
            ui.Quad(textures[static_cast<size_t>(i)].get(), p, p + Vec2{60, 60}, {0, 0}, {1, 1},
                    {1, 1, 1, 1});
        }
    });
    // Around every size of the batches' texture chains, and past the most one batch holds.
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 20}) {
        SCOPED_TRACE(n);
        count = n;
        Draw("interface_batch_" + std::to_string(n));
        for (int i = 0; i < n; ++i) {
            Vec2 p = cell(i);
            EXPECT_EQ(Distance(At(static_cast<int>(p.x) + 30, static_cast<int>(p.y) + 30), Colour(i)), 0)
                << "quad " << i;
        }
    }
}

TEST_F(InterfaceBatches, ClearTrianglesChangeNothingAndAreNotDrawn) {
    LoadScene(kBlack);
    auto picture = std::make_shared<Texture>(1, 1);
    picture->SetPixels(1, 1, {200, 100, 50, 255});
    bool cover = false;
    renderer->AddOverlay([&](InterfaceBatch& ui) {
        ui.Quad(picture.get(), {100, 100}, {300, 300}, {0, 0}, {1, 1}, {1, 1, 1, 1});
        if (!cover) return;
        // A full-screen panel with no colour, as the invisible tap catchers are, and a triangle
        // with one corner showing, which must still be drawn.
        const std::array<uint8_t, 4> clear{255, 255, 255, 0}, half{0, 0, 255, 128};
        std::vector<InterfaceVertex> panel = {
            {{0, 0}, {0, 0}, clear},    {{480, 0}, {1, 0}, clear},   {{480, 800}, {1, 1}, clear},
            {{0, 0}, {0, 0}, clear},    {{480, 800}, {1, 1}, clear}, {{0, 800}, {0, 1}, clear},
            {{350, 350}, {0, 0}, half}, {{450, 350}, {0, 0}, clear}, {{350, 450}, {0, 0}, clear}};
        ui.Triangles(nullptr, panel);
    });
    Draw("interface_uncovered");
    std::vector<uint8_t> uncovered = pixels;
    int triangles = renderer->stats().triangles;
    cover = true;
    Draw("interface_clear_cover");
    EXPECT_EQ(renderer->stats().triangles, triangles + 1) << "only the triangle with colour is drawn";
    EXPECT_EQ(Distance(At(200, 200), {200, 100, 50}), 0);
    EXPECT_GT(At(355, 355).b, 40) << "the corner with colour shows";
    // Away from that triangle the picture is what it was.
    for (int y = 0; y < height; y += 7) {
        for (int x = 0; x < width; x += 7) {
            if (x >= 340 && y >= 340 && x <= 460 && y <= 460) continue;
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            ASSERT_EQ(pixels[i], uncovered[i]) << x << ", " << y;
            ASSERT_EQ(pixels[i + 2], uncovered[i + 2]) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace tb::testing
