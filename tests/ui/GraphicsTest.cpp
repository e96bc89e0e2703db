// What the renderer is handed: image triangles for every fill, and text lines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace tb::testing {
namespace {

// Every three vertices are one triangle, and a clockwise one subtracts its area, so a total that
// matches the expected share also speaks for the winding. The bound is written as i + 2 < size
// because size - 2 would wrap around on an empty mesh; an empty mesh gives 0, which the zero fill
// amount needs.
float Area(const UIMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        Vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;  // signed: CCW positive
    }
    return area;
}

// This is the plain mean of the vertices, so corners shared by several triangles weigh more than
// once. It tells which side a shape lies on, not its exact centre of area. The mesh must not be
// empty, or the division gives no usable number.
Vec2 Centroid(const UIMesh& mesh) {
    Vec2 sum;
    for (const auto& v : mesh) sum = sum + v.position;
    return sum * (1.0f / static_cast<float>(mesh.size()));
}

// One fill setting and the part of the rectangle it has to cover.
struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    float share;  // of the rectangle's area
};

// A radial amount is a share of the angle, which equals the share of the area only at symmetric
// angles. These cases keep to such angles: radial90 at 0.5 is a 45 degree cut along the square's
// diagonal, exactly half. At 0.25 it would be 22.5 degrees and cover about 0.21 of the square, so
// a new case must work out its own share.
TEST(ImageMeshTest, FilledImagesCoverTheirShareCounterClockwise) {
    const FillCase cases[] = {
        {FillMethod::horizontal, 0, 0.3f, 0.3f},    {FillMethod::vertical, 1, 0.6f, 0.6f},
        {FillMethod::radial360, 0, 0.125f, 0.125f}, {FillMethod::radial360, 2, 0.5f, 0.5f},
        {FillMethod::radial360, 1, 1.0f, 1.0f},     {FillMethod::radial360, 0, 0.0f, 0.0f},
        {FillMethod::radial90, 0, 0.5f, 0.5f},      {FillMethod::radial90, 3, 1.0f, 1.0f},
        {FillMethod::radial180, 1, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        Image image;
        image.imageType = ImageType::filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        // The rectangle is square so that the 45 degree cuts run through its corners. It starts
        // away from zero, so a mesh that forgot the offset or mixed it into the size would not
        // match by luck.
        image.screenRect = {10, 20, 100, 100};
        UIMesh mesh;
        image.BuildMesh(mesh, {});
        EXPECT_NEAR(Area(mesh), c.share * 100 * 100, 1.0f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST(ImageMeshTest, RadialFillTurnsClockwiseFromItsOriginAndMapsTheSpriteRect) {
    Image image;
    image.imageType = ImageType::filled;
    image.fillAmount = 0.25f;
    image.screenRect = {0, 0, 100, 100};
    // On the 128 by 64 texture this rectangle spans u from 0.5 to 1 and v from 0 to 0.5, which is
    // where the formulas in the loop below come from.
    image.sprite.rect = {64, 0, 64, 32};
    UIMesh mesh;
    image.BuildMesh(mesh, {128, 64});
    // From the bottom, a quarter turn clockwise covers the lower-left quarter.
    Vec2 c = Centroid(mesh);
    EXPECT_LT(c.x, 50);
    EXPECT_LT(c.y, 50);
    // The mapping must hold for every vertex, including those where the fill edge cuts the
    // rectangle. Otherwise the picture would stretch as the fill amount changes.
    for (const auto& v : mesh) {
        EXPECT_NEAR(v.uv.x, 0.5f + v.position.x / 100 * 0.5f, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100 * 0.5f, 1e-5f);
    }
    // The same quarter now lies to the right of the origin. Sweeping the other way reverses the
    // order in which the edge points are met, so the area is checked again: it must stay positive.
    image.fillClockwise = false;
    image.BuildMesh(mesh, {128, 64});
    EXPECT_GT(Centroid(mesh).x, 50);
    EXPECT_GT(Area(mesh), 0);
}

TEST(ImageMeshTest, SlicedBordersKeepTheirScreenSize) {
    Image image;
    image.imageType = ImageType::sliced;
    image.sprite.border = {8, 8, 8, 8};
    image.screenRect = {0, 0, 200, 50};
    // The border is 8 texels and the scale is 2, so each border takes 16 screen units: columns of
    // 16, 168 and 16, and rows of 16, 18 and 16. The texture coordinate ignores the scale: 8 / 32
    // = 0.25.
    image.pixelScale = {2, 2};
    UIMesh mesh;
    image.BuildMesh(mesh, {32, 32});
    ASSERT_EQ(mesh.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(mesh[1].position.x, 16);  // the first cell: one border, doubled by the scale
    EXPECT_FLOAT_EQ(mesh[1].uv.x, 0.25f);
    EXPECT_NEAR(Area(mesh), 200 * 50, 0.01f);
    // The mesh still holds 54 vertices from the sliced build, so a count of 6 also shows that
    // BuildMesh replaces what it is given instead of appending to it.
    image.BuildMesh(mesh, {});  // no texture size: drawn simple
    EXPECT_EQ(mesh.size(), 6u);
}

// Blends the vertices from black at the bottom to white at the top.
class TestGradient : public MeshModifier {
public:
    // Dividing by 100 gives a range of 0 to 1 only for an element that stands on y 0 and is 100
    // units high, as the bar in the test below does.
    void ModifyMesh(UIMesh& mesh) const override {
        for (auto& v : mesh) v.color = {v.position.y / 100, v.position.y / 100, v.position.y / 100, 1};
    }
};
TB_COMPONENT(TestGradient)

TEST_F(UITest, MeshModifiersReworkTheBuiltTriangles) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "TestGradient"}]}]}]})");
    auto* image = Get<Image>("Canvas/Bar");
    ASSERT_EQ(ui.drawList().size(), 1u);
    // Building and modifying are two steps: BuildMesh writes the triangles, and ModifyMesh then
    // lets the modifiers on the same object change them in place. A caller that wants the final
    // colours has to run both, in this order.
    UIMesh mesh;
    image->BuildMesh(mesh, {});
    image->ModifyMesh(mesh);
    for (const auto& v : mesh) EXPECT_FLOAT_EQ(v.color.r, v.position.y / 100);
    image->GetComponent<TestGradient>()->SetEnabled(false);
    image->BuildMesh(mesh, {});
    image->ModifyMesh(mesh);
    EXPECT_FLOAT_EQ(mesh[2].color.r, 1);
}

TEST_F(UITest, TextWrapsAlignsAndColoursItsLines) {
    // Fixed advance: 10 units a character at size 20, lines 24 apart.
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Note", "components": [{"type": "RectTransform", "sizeDelta": [100, 60]},
            {"type": "Text", "fontSize": 20, "alignment": "upperCenter", "color": [1, 1, 1, 0.5], "bestFit": false,
             "text": "get <color=orange>KEYS</color> now abcdefghijkl"}]}]}]})");
    auto* text = Get<Text>("Canvas/Note");
    ASSERT_EQ(text->lines.size(), 2u);  // "get KEYS", "now"; the long word would be a third line
    EXPECT_FLOAT_EQ(text->lineHeight, 24);
    EXPECT_FLOAT_EQ(text->lines[0].width, 80);
    EXPECT_FLOAT_EQ(text->lines[0].x, 10);  // centred in 100
    ASSERT_EQ(text->lines[0].runs.size(), 2u);
    EXPECT_EQ(text->lines[0].runs[1].text, "KEYS");
    EXPECT_FLOAT_EQ(text->lines[0].runs[1].x, 40);
    EXPECT_FLOAT_EQ(text->lines[0].runs[1].color.a, 0.5f);  // the text's alpha reaches tagged runs
    EXPECT_FLOAT_EQ(text->lines[1].top, 24);
    EXPECT_FALSE(text->fits);

    text->verticalOverflow = VerticalWrapMode::overflow;
    Frames(1);
    ASSERT_EQ(text->lines.size(), 3u);
    EXPECT_EQ(text->lines[2].runs[0].text, "abcdefghijkl");  // whole, past the box: never cut
    EXPECT_FLOAT_EQ(text->lines[2].width, 120);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 25 * 10);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 3 * 24);
    EXPECT_FALSE(text->fits);

    // Best fit: the largest size at which every word and every line is inside the box, 16 here
    // (8 units a character: "get KEYS now" and "abcdefghijkl" are 96 wide).
    text->verticalOverflow = VerticalWrapMode::truncate;
    text->bestFit = true;
    Frames(1);
    EXPECT_TRUE(text->fits);
    EXPECT_EQ(text->shownFontSize, 16);
    ASSERT_EQ(text->lines.size(), 2u);
    EXPECT_EQ(text->lines[1].runs[0].text, "abcdefghijkl");
    EXPECT_FLOAT_EQ(text->lineHeight, 1.2f * 16);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 25 * 10);  // what the label asks for stays at its own size

    // Down to its smallest size and no further: then it overflows, and says so.
    text->minFontSize = 18;
    Frames(1);
    EXPECT_EQ(text->shownFontSize, 18);
    EXPECT_FALSE(text->fits);
}

// Advances by the font name's length, so that a label's font shows in its lines.
class FontNameMeasurer : public TextMeasurer {
public:
    // The added 1 keeps an empty font name from measuring as zero. At size 10 the name "wider"
    // gives (5 + 1) * 10 * 0.5 = 30 units a character.
    float Width(std::string_view font, int size, std::string_view text) const override {
        return static_cast<float>((font.size() + 1) * static_cast<size_t>(size) * text.size()) * 0.5f;
    }
    float LineHeight(std::string_view, int size) const override { return 1.2f * static_cast<float>(size); }
};

std::string Describe(const Text& text) {
    std::string out = std::to_string(text.lineHeight);
    for (const TextLine& line : text.lines) {
        out +=
            " |" + std::to_string(line.x) + "," + std::to_string(line.top) + "," + std::to_string(line.width);
        for (const PlacedRun& run : line.runs) out += " " + run.text + "@" + std::to_string(run.color.a);
    }
    return out;
}

TEST_F(UITest, ALabelIsLaidOutAgainWhenAnythingItsLinesDependOnChanges) {
    // An unchanged label is not laid out again, so every input must reach that decision. At 5 units
    // a character the text takes two lines of 100, and the box is one line high.
    struct Change {
        const char* what;
        std::function<void(Text&)> apply;
    };
    const Change changes[] = {
        {"text", [](Text& t) { t.text = "a b"; }},
        {"alpha", [](Text& t) { t.color.a = 0.25f; }},
        {"font", [](Text& t) { t.font = "wider"; }},
        {"fontSize", [](Text& t) { t.fontSize = 12; }},
        {"lineSpacing", [](Text& t) { t.lineSpacing = 2; }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::upperRight; }},
        {"horizontalOverflow", [](Text& t) { t.horizontalOverflow = HorizontalWrapMode::overflow; }},
        {"verticalOverflow", [](Text& t) { t.verticalOverflow = VerticalWrapMode::overflow; }},
        {"box width", [](Text& t) { t.GetComponent<RectTransform>()->sizeDelta.x = 70; }},
        {"box height", [](Text& t) { t.GetComponent<RectTransform>()->sizeDelta.y = 40; }},
        {"bestFit",
         [](Text& t) {
             t.bestFit = true;
             t.minFontSize = 6;
         }},
        {"minFontSize",
         [](Text& t) {
             t.bestFit = true;
             t.minFontSize = 9;
         }},
    };
    for (const Change& change : changes) {
        ui.SetTextMeasurer(std::make_unique<FontNameMeasurer>());
        LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Note", "components": [{"type": "RectTransform", "sizeDelta": [100, 20]},
                {"type": "Text", "fontSize": 10, "bestFit": false, "text": "one two three four five six"}]}]}]})");
        Text* text = Get<Text>("Canvas/Note");
        const std::string before = Describe(*text);
        Frames(1);
        EXPECT_EQ(Describe(*text), before) << change.what;
        change.apply(*text);
        Frames(1);
        EXPECT_NE(Describe(*text), before) << change.what;
    }
    // Another measurer, even an equal one, may measure differently.
    Text* text = Get<Text>("Canvas/Note");
    text->lines.clear();
    ui.SetTextMeasurer(std::make_unique<FontNameMeasurer>());
    Frames(1);
    EXPECT_FALSE(text->lines.empty());
}

}  // namespace
}  // namespace tb::testing
