// The game executable draws offscreen and writes PNGs of what it shows: at exit with --screenshot,
// and when the automation script asks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/Texture.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

TEST(Screenshot, HeadlessRunWritesThePicturesItWasAskedFor) {
    fs::path dir = fs::temp_directory_path() / ("tb_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "scenes");
    // A splash scene whose camera clears to a known colour, and a script that shoots mid-run.
    std::ofstream(dir / "assets" / "scenes" / "Splash.json") << R"({ "objects": [ { "name": "MainCamera",
        "tag": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "solidColor",
        "backgroundColor": [1, 0.5, 0, 1] } ] } ] })";
    std::ofstream(dir / "script.txt")
        << "at 0.1 screenshot " << (dir / "mid.png").string() << "\nat 0.2 quit\n";
    std::string cmd = std::string(TB_BIN_DIR) + "/trundlebolt --headless --prefs " +
                      (dir / "prefs").string() + " --assets " + (dir / "assets").string() + " --script " +
                      (dir / "script.txt").string() + " --screenshot " + (dir / "end.png").string() + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
    for (const char* name : {"mid.png", "end.png"}) {
        std::string error;
        auto picture = Texture::LoadFile((dir / name).string(), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width(), 480);
        EXPECT_EQ(picture->height(), 800);
        Color c = picture->GetPixel(240, 400);
        EXPECT_NEAR(c.r, 1.0f, 0.01f) << name;
        EXPECT_NEAR(c.g, 0.5f, 0.01f) << name;
        EXPECT_NEAR(c.b, 0.0f, 0.01f) << name;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tb
