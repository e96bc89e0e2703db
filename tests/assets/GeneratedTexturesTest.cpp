// The images that the build rasterises from assets/images: every one the game names exists at
// its size, shows something, and the stretchable plates really stretch cleanly as 9-slices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Json.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tb::testing {
namespace {

// Decoded pixels, four bytes each in RGBA order, stored row by row without padding. The unique_ptr
// makes an Image movable but not copyable.
struct Image {
    int width = 0;
    int height = 0;
    // stb_image allocates the buffer, so its own function has to free it. The deleter is set here
    // and stays in place when Load calls reset with the real pointer.
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};

    // No bounds check: x must be below width and y below height. In an image 256 wide, pixel (3,
    // 2) starts at byte 4 * (2 * 256 + 3) = 2060.
    const unsigned char* At(int x, int y) const {
        return rgba.get() + 4 * (static_cast<size_t>(y) * width + x);
    }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
};

std::optional<Image> Load(const std::string& name) {
    const std::string path = std::string(TB_GENERATED_ASSETS_DIR) + "/textures/" + name + ".png";
    Image image;
    int channels = 0;
    // The final 4 makes stb_image expand any PNG to RGBA, which At relies on; channels merely
    // receives the file's own count. A missing or undecodable file gives null and so an empty
    // optional.
    image.rgba.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 4));
    if (!image.rgba) return std::nullopt;
    return image;
}

// Share of pixels with alpha above 200, so slightly soft ones still count. The image must not be
// empty, because the pixel count is the divisor.
double OpaqueShare(const Image& image) {
    long opaque = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) opaque += image.Alpha(x, y) > 200;
    }
    return static_cast<double>(opaque) / (static_cast<double>(image.width) * image.height);
}

// Selects which pixel checks ExistsAtItsSizeAndLooksDrawn applies to a texture.
enum class Kind {
    sticker,  // an icon on a transparent square
    card,     // a flag with rounded corners
    opaque,   // fills its whole square
    slice,    // a 9-slice plate; its border is in nineSlice.json
};

struct TextureCase {
    // Used both as the file name under textures/ and as the suffix of the test name, so it has to
    // be unique and made of characters GoogleTest allows there.
    const char* name;
    int width;
    int height;
    Kind kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }

class GeneratedTextureTest : public ::testing::TestWithParam<TextureCase> {};

TEST_P(GeneratedTextureTest, ExistsAtItsSizeAndLooksDrawn) {
    const TextureCase& c = GetParam();
    const auto image = Load(c.name);
    ASSERT_TRUE(image) << "textures/" << c.name << ".png is missing or not a PNG";
    // The size checks are fatal because the pixel positions below are computed from the table's
    // width and height; a smaller image would be read out of bounds.
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    const int w = c.width;
    const int h = c.height;
    switch (c.kind) {
        case Kind::sticker:
            // Drawn inside its margin, with a solid body: a failed or empty render has neither.
            EXPECT_EQ(image->Alpha(0, 0), 0);
            EXPECT_EQ(image->Alpha(w - 1, h - 1), 0);
            // For 256 by 256 this needs at least 13108 of the 65536 pixels to be nearly opaque.
            EXPECT_GT(OpaqueShare(*image), 0.2);
            break;
        case Kind::card:
            EXPECT_EQ(image->Alpha(w / 2, h / 2), 255);
            // A point a quarter of the way in, (48, 32) on a 192 by 128 flag, must already be
            // solid, which limits how far the rounding may reach.
            EXPECT_EQ(image->Alpha(w / 4, h / 4), 255);
            EXPECT_LT(image->Alpha(0, 0), 128) << "corners should be rounded off";
            break;
        case Kind::opaque:
            // Exact comparison works here because equal counts divide to exactly 1.0; a single
            // pixel at alpha 200 or less fails it.
            EXPECT_EQ(OpaqueShare(*image), 1.0);
            break;
        case Kind::slice:
            EXPECT_LT(image->Alpha(0, 0), 128) << "corners should be rounded off";
            // The centre may be translucent, just not fully transparent.
            EXPECT_GT(image->Alpha(w / 2, h / 2), 0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, GeneratedTextureTest,
    ::testing::Values(
        TextureCase{"iconHoverboard", 256, 256, Kind::sticker},
        TextureCase{"iconSneaker", 256, 256, Kind::sticker},
        TextureCase{"iconMagnet", 256, 256, Kind::sticker},
        TextureCase{"iconJetpack", 256, 256, Kind::sticker},
        TextureCase{"iconXpoint", 256, 256, Kind::sticker},
        TextureCase{"iconHoverbike", 256, 256, Kind::sticker},
        TextureCase{"iconTrampoline", 256, 256, Kind::sticker},
        TextureCase{"iconBalloon", 256, 256, Kind::sticker},
        TextureCase{"iconMysteryBox", 256, 256, Kind::sticker},
        TextureCase{"iconCoin", 256, 256, Kind::sticker}, TextureCase{"iconKey", 256, 256, Kind::sticker},
        TextureCase{"iconHeadStart", 256, 256, Kind::sticker},
        TextureCase{"iconScoreBooster", 256, 256, Kind::sticker},
        TextureCase{"iconRank", 256, 256, Kind::sticker},
        TextureCase{"iconAvatarNull", 128, 128, Kind::opaque}, TextureCase{"flagEN", 192, 128, Kind::card},
        TextureCase{"flagRU", 192, 128, Kind::card}, TextureCase{"flagFR", 192, 128, Kind::card},
        TextureCase{"flagDE", 192, 128, Kind::card}, TextureCase{"flagES", 192, 128, Kind::card},
        TextureCase{"flagPT", 192, 128, Kind::card}, TextureCase{"flagSA", 192, 128, Kind::card},
        TextureCase{"flagJP", 192, 128, Kind::card}, TextureCase{"flagKR", 192, 128, Kind::card},
        TextureCase{"flagCN", 192, 128, Kind::card}, TextureCase{"flagVN", 192, 128, Kind::card},
        TextureCase{"buttonGreen", 128, 128, Kind::slice}, TextureCase{"buttonOrange", 128, 128, Kind::slice},
        TextureCase{"buttonBlue", 128, 128, Kind::slice}, TextureCase{"buttonGrey", 128, 128, Kind::slice},
        TextureCase{"buttonRed", 128, 128, Kind::slice}, TextureCase{"panelDialog", 256, 256, Kind::slice},
        TextureCase{"panelHud", 96, 96, Kind::slice}, TextureCase{"frameThumbOn", 96, 96, Kind::slice},
        TextureCase{"frameThumbOff", 96, 96, Kind::slice}),
    [](const ::testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

// Allows a difference of 2 in each channel, alpha included, so small rounding differences pass and
// a difference of 3 does not. The bytes are promoted to int before subtraction, so the order of
// the two pixels does not matter.
bool SamePixel(const unsigned char* a, const unsigned char* b) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > 2) return false;
    }
    return true;
}

// A 9-slice stretches its edge strips along their length and its centre both ways, so every
// row must be constant between the left and right borders and every column between the top
// and bottom borders; otherwise a highlight or a corner smears when the plate is resized.
TEST(NineSliceTest, EveryPlateIsFlatBetweenItsBorders) {
    const auto table = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/images/nineSlice.json");
    ASSERT_TRUE(table);
    // Without this an empty table would pass, since the loop would check nothing.
    ASSERT_FALSE(table->empty());
    for (const auto& [name, value] : table->items()) {
        SCOPED_TRACE(name);
        const auto image = Load(name);
        ASSERT_TRUE(image);
        const int border = value.get<int>();
        ASSERT_GT(border, 0);
        // Leaves at least one pixel between the borders: on a 96 pixel plate a border of 47 passes
        // and 48 fails.
        ASSERT_LT(2 * border, std::min(image->width, image->height)) << "no stretchable middle left";
        int rowFaults = 0;
        int columnFaults = 0;
        // Each pixel is compared with the first one past the left border, not with its neighbour.
        // A gradient rising by 1 per pixel would slip past a neighbour check, but here its fourth
        // pixel differs by 3 and counts as a fault. Rows inside the top and bottom borders are
        // included, since those strips stretch sideways too.
        for (int y = 0; y < image->height; ++y) {
            for (int x = border; x < image->width - border; ++x)
                rowFaults += !SamePixel(image->At(x, y), image->At(border, y));
        }
        // The same check with the axes swapped: the reference is the first pixel below the top
        // border, and columns inside the side borders count as well.
        for (int x = 0; x < image->width; ++x) {
            for (int y = border; y < image->height - border; ++y) {
                columnFaults += !SamePixel(image->At(x, y), image->At(x, border));
            }
        }
        EXPECT_EQ(rowFaults, 0) << "pixels that change along a row inside the horizontal stretch";
        EXPECT_EQ(columnFaults, 0) << "pixels that change along a column inside the vertical stretch";
    }
}

}  // namespace
}  // namespace tb::testing
