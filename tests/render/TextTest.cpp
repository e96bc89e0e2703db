// Interface text in the game's scripts: shaped, ordered and drawn with the system's Noto fonts.

#include <SDL2/SDL_ttf.h>

#include "platform/render/FontLibrary.h"
#include "platform/render/FontMeasurer.h"
#include "platform/render/InterfaceBatch.h"
#include "platform/render/TextRasterizer.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

// Sum of glyph coverage over columns [x0, x1) of a text picture.
long Coverage(const RasterText& r, int x0, int x1) {
    long sum = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, r.width); ++x) {
            sum += r.texture->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(r.width) +
                                        static_cast<size_t>(x)) *
                                           4 +
                                       3];
        }
    }
    return sum;
}

const char* kEnglish = "Tap to play";
const char* kArabic = "\u0627\u0644\u0639\u0631\u0628\u064A\u0629";  // "العربية"
const char* kJapanese = "\u65E5\u672C\u8A9E";                        // "日本語"

TEST(TextRaster, EnglishArabicAndJapaneseEachDrawWithRealGlyphs) {
    TextRasterizer& text = TextRasterizer::Instance();
    struct Case {
        const char* text;
        uint32_t sample;  // a character that must come from a font that has it
        bool rtl;
    };
    const Case cases[] = {{kEnglish, 'T', false}, {kArabic, 0x0639, true}, {kJapanese, 0x65E5, false}};
    std::vector<std::vector<uint8_t>> pictures;
    for (const Case& c : cases) {
        const RasterText& r = text.Render("", 32, c.text);
        ASSERT_TRUE(r.texture) << c.text;
        EXPECT_GT(r.width, 30) << c.text;
        EXPECT_GT(Coverage(r, 0, r.width), 255L * 60) << c.text;
        EXPECT_EQ(r.rightToLeft, c.rtl) << c.text;
        EXPECT_EQ(text.Width("", 32, c.text), r.width) << "measuring agrees with drawing";
        TTF_Font* font = FontLibrary::Instance().ForCodePoint("", 32, c.sample);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c.sample)) << "no tofu for " << c.text;
        pictures.push_back(r.texture->pixels());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
}

TEST(TextRaster, ArabicLettersJoinAndRightToLeftRunsReadFromTheRight) {
    TextRasterizer& text = TextRasterizer::Instance();
    // The same letters kept apart by zero-width non-joiners take their wider isolated forms.
    std::string isolated = "\u0627\u200C\u0644\u200C\u0639\u200C\u0631\u200C\u0628\u200C\u064A\u200C\u0629";
    EXPECT_LT(text.Width("", 32, kArabic), text.Width("", 32, isolated));

    // In an Arabic line the number that follows the word in memory shows on its left.
    std::string mixed = std::string(kArabic) + " 12345";
    const RasterText& both = text.Render("", 32, mixed);
    int wordWidth = text.Width("", 32, kArabic);
    long wordAlone = Coverage(text.Render("", 32, kArabic), 0, wordWidth);
    ASSERT_TRUE(both.texture);
    long right = Coverage(both, both.width - wordWidth, both.width);
    EXPECT_NEAR(static_cast<double>(right), static_cast<double>(wordAlone),
                0.1 * static_cast<double>(wordAlone));
}

TEST(TextRaster, MeasurerFollowsFontSize) {
    FontMeasurer m;
    float small = m.Width("", 16, kEnglish), large = m.Width("", 32, kEnglish);
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
    EXPECT_GT(m.LineHeight("", 32), 32.0f);
    EXPECT_EQ(m.Width("", 16, ""), 0.0f);
}

using InterfaceDraw = RenderTest;

// Interface pictures land right side up where they are asked to, and each line of text shows.
TEST_F(InterfaceDraw, ImageAndTextLinesReachTheScreen) {
    LoadScene(
        R"({ "objects": [ { "name": "Cam", "components": [ { "type": "Camera", "clearFlags": "solidColor",
        "backgroundColor": [0, 0, 0, 1] } ] } ] })");
    // A 2 × 2 picture: red, green along the bottom; blue, white along the top.
    auto picture = std::make_shared<Texture>(2, 2);
    picture->SetPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    picture->filter = TextureFilter::point;
    const char* lines[] = {kEnglish, kArabic, kJapanese};
    renderer->AddOverlay([&](InterfaceBatch& ui) {
        ui.Quad(picture.get(), {40, 600}, {240, 760}, {0, 0}, {1, 1}, {1, 1, 1, 1});
        for (int i = 0; i < 3; ++i) {
            const RasterText& r = TextRasterizer::Instance().Render("", 40, lines[i]);
            float top = 500.0f - 90.0f * static_cast<float>(i);
            ui.Quad(r.texture.get(), {40, top - static_cast<float>(r.height)},
                    {40 + static_cast<float>(r.width), top}, {0, 0}, {1, 1}, {1, 1, 0, 1});
        }
    });
    Draw("interface");
    EXPECT_EQ(Distance(At(60, 620), {255, 0, 0}), 0);
    EXPECT_EQ(Distance(At(220, 620), {0, 255, 0}), 0);
    EXPECT_EQ(Distance(At(60, 740), {0, 0, 255}), 0);
    EXPECT_EQ(Distance(At(220, 740), {255, 255, 255}), 0);
    for (int i = 0; i < 3; ++i) {
        const RasterText& r = TextRasterizer::Instance().Render("", 40, lines[i]);
        int top = 500 - 90 * i, lit = 0;
        for (int y = top - r.height; y < top; ++y) {
            for (int x = 40; x < 40 + r.width; ++x) lit += At(x, y).r > 128 && At(x, y).b < 64 ? 1 : 0;
        }
        EXPECT_GT(lit, 100) << lines[i] << " shows in yellow";
    }
}

}  // namespace
}  // namespace tb::testing
