/*
 * Keeps one hidden window for a whole test suite, while each test gets a new engine and render
 * system. Draw runs one frame and copies the screen into pixels, which At and Around then read, so
 * they show the last drawn frame and not later scene changes.
 */
#include "tests/render/RenderFixture.h"

#include <cstdlib>

#include "platform/render/PngFile.h"
#include "tests/render/OffscreenWindow.h"

namespace tb::testing {

std::unique_ptr<Window> RenderTest::window;

void RenderTest::SetUpTestSuite() {
    if (window) return;
    OpenOffscreenWindow(window);
}

void RenderTest::TearDownTestSuite() { window.reset(); }

RenderTest::RenderTest() {
    Log::SetQuiet(true);
    engine = std::make_unique<Engine>(TB_ASSETS_DIR);
    if (window) {
        window->DrawableSize(engine->screen.width, engine->screen.height);
        renderer = engine->AddSystem(std::make_unique<RenderSystem>(*engine));
    }
}

RenderTest::~RenderTest() {
    // The engine holds the render system, so both go here, while the suite's window is still open.
    engine.reset();
    Log::SetQuiet(false);
}

void RenderTest::LoadScene(const std::string& json) {
    ASSERT_TRUE(engine->LoadSceneFromJson("Test", Json::parse(json)));
}

void RenderTest::Draw(const std::string& shot) {
    ASSERT_TRUE(renderer && renderer->ok());
    engine->Frame(1.0f / 60.0f);
    pixels = renderer->ReadScreen(width, height);
    const char* dir = std::getenv("TB_TEST_SHOTS");
    if (dir && *dir && !shot.empty()) {
        std::string error;
        PngFile::Write(std::string(dir) + "/" + shot + ".png", width, height, pixels, error);
    }
}

Rgb RenderTest::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // Four bytes per pixel, rows from the bottom up: in a picture 480 wide, (2, 1) starts at byte
    // (480 + 2) * 4 = 1928.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

Rgb RenderTest::Around(int x, int y, int r) const {
    int sr = 0, sg = 0, sb = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            Rgb p = At(x + dx, y + dy);
            // Points outside the picture are left out of both sum and count, so they do not darken
            // the average at an edge.
            if (p.r < 0) continue;
            sr += p.r;
            sg += p.g;
            sb += p.b;
            ++n;
        }
    }
    if (n == 0) return {-1, -1, -1};
    return {sr / n, sg / n, sb / n};
}

int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace tb::testing
