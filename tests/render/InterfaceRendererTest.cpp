// The interface layer's elements as the player sees them: images with fills and rich-text labels
// in several scripts, laid out by the real fonts.

#include "platform/render/InterfaceRenderer.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

// The base constructor has already made the engine, so the interface can be installed on it before
// a test loads its scene. Without a window renderer is null, and Draw then reports the failure.
class InterfacePage : public RenderTest {
protected:
    InterfacePage() {
        UISystem::Install(*engine);
        if (renderer) InterfaceRenderer::Install(*engine, *renderer);
    }
};

// Builds the JSON of one interface object. Anchors and pivot are all at zero, so x and y place the
// lower left corner and w and h are the full size. Name and component go in unescaped, so
// component must be a complete JSON object.
std::string Element(const std::string& name, float x, float y, float w, float h,
                    const std::string& component) {
    return R"({ "name": ")" + name +
           R"(", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
           std::to_string(h) + "] }, " + component + " ] }";
}

TEST_F(InterfacePage, ImagesFillAndLabelsShowTheirColouredRuns) {
    LoadScene(
        R"({ "objects": [
      { "name": "Cam", "components": [ { "type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ], "children": [ )" +
        Element("Panel", 20, 620, 200, 100, R"({ "type": "Image", "color": [0, 0.5, 1, 1] })") + "," +
        Element(
            "Bar", 20, 560, 200, 40,
            R"({ "type": "Image", "color": [1, 0, 0, 1], "imageType": "filled", "fillMethod": "horizontal", "fillAmount": 0.5 })") +
        "," +
        Element(
            "Label", 20, 400, 440, 60,
            R"({ "type": "Text", "fontSize": 36, "color": [1, 1, 1, 1], "text": "Get <color=#00ff00>FREE</color> keys" })") +
        "," +
        Element("Arabic", 20, 320, 440, 60, R"({ "type": "Text", "fontSize": 36, "text": "العربية" })") +
        "," +
        Element("Japanese", 20, 240, 440, 60, R"({ "type": "Text", "fontSize": 36, "text": "日本語" })") +
        R"( ] } ] })");
    Draw("interface_page");
    // The panel spans x 20 to 220 and y 620 to 720, so this is its centre. Half green is 127.5 of
    // 255, hence the small tolerance.
    EXPECT_LE(Distance(At(120, 670), {0, 128, 255}), 2) << "a plain image fills its rectangle";
    // Half of the bar's 200 pixels ends at x 120, so 60 lies in the filled part and 180 beyond it.
    EXPECT_LE(Distance(At(60, 580), {255, 0, 0}), 2) << "the filled half of the bar";
    EXPECT_LE(Distance(At(180, 580), {0, 0, 0}), 2) << "and the empty half";

    // The label: white words with the green run between them.
    int white = 0, green = 0;
    // Glyph shapes depend on the font, so the label is checked by counting clearly coloured pixels
    // in its rectangle. Blended glyph edges may pass neither test.
    for (int y = 400; y < 460; ++y) {
        for (int x = 20; x < 460; ++x) {
            Rgb p = At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
            if (p.g > 200 && p.r < 60 && p.b < 60) ++green;
        }
    }
    EXPECT_GT(white, 150);
    EXPECT_GT(green, 100);
    // These are the bottom edges of the Arabic and Japanese labels. The count shows that something
    // bright was drawn there, not which glyphs.
    for (int row : {320, 240}) {
        int lit = 0;
        for (int y = row; y < row + 60; ++y) {
            for (int x = 20; x < 460; ++x) lit += At(x, y).r > 128 ? 1 : 0;
        }
        EXPECT_GT(lit, 150) << "the line at " << row << " shows";
    }
}

TEST_F(InterfacePage, ALabelThatChangesEveryFrameKeepsFewPictures) {
    // The running score: a new number, so a new text picture, every frame.
    LoadScene(
        R"({ "objects": [
      { "name": "Cam", "components": [ { "type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1] } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ], "children": [ )" +
        Element("Score", 20, 600, 440, 120, R"({ "type": "Text", "fontSize": 90, "text": "0" })") +
        R"( ] } ] })");
    Text* score = Find("Canvas/Score")->GetComponent<Text>();
    ASSERT_NE(score, nullptr);
    for (int frame = 0; frame < 150; ++frame) {
        // The numbers run from 1000000 to 1001043 without repeating, so no frame can reuse an
        // earlier frame's picture.
        score->text = std::to_string(1000000 + frame * 7);
        Draw();
    }
    // 150 pictures of about 100 KB each were made: the cache keeps the last two megabytes of them,
    // and the GPU no copies of the rest.
    EXPECT_LE(TextRasterizer::Instance().cachedBytes(), size_t{4} << 20);
    // Keeping a texture for each number would give at least 150, so staying under 40 means old
    // ones are released while frames are still being drawn.
    EXPECT_LT(renderer->cache().textureCount(), 40u) << "GPU copies of pictures that are gone";
    int lit = 0;
    for (int y = 600; y < 720; ++y) {
        for (int x = 20; x < 460; ++x) lit += At(x, y).r > 128 ? 1 : 0;
    }
    // Dropping old pictures must not take the one in use.
    EXPECT_GT(lit, 1000) << "the last number still shows";
}

}  // namespace
}  // namespace tb::testing
