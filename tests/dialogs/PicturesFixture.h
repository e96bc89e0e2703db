#pragma once
// The game scene drawn offscreen, frame by frame, as the player sees it. Set TB_TEST_SHOTS=DIR to
// keep the pictures.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/InterfaceRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/render/OffscreenWindow.h"

namespace tb::testing {

class GameScenePictures : public DialogsTest {
protected:
    static void SetUpTestSuite() { OpenOffscreenWindow(window); }
    static void TearDownTestSuite() { window.reset(); }

    GameScenePictures() {
        if (!window) return;
        window->DrawableSize(engine.screen.width, engine.screen.height);
        renderer = engine.AddSystem(std::make_unique<RenderSystem>(engine));
        InterfaceRenderer::Install(engine, *renderer);
    }

    // The picture of the next frame; a pixel is at ((height - 1 - y) * width + x) * 4 for y down.
    void Draw(const std::string& shot) {
        engine.Frame(kFrame);
        pixels = renderer->ReadScreen(width, height);
        if (const char* dir = std::getenv("TB_TEST_SHOTS"); dir && *dir) {
            // The screen shows no alpha; the framebuffer's, left in, would let viewers show the
            // dimmed run as if it were not.
            std::vector<uint8_t> opaque = pixels;
            for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
            std::string error;
            PngFile::Write(std::string(dir) + "/" + shot + ".png", width, height, opaque, error);
        }
    }

    static inline std::unique_ptr<Window> window;
    RenderSystem* renderer = nullptr;
    // The colour at reference coordinates (480 x 800, origin top left) of the last picture.
    uint32_t At(float x, float y) const {
        const int px = static_cast<int>(x / 480 * static_cast<float>(width));
        const int py = height - 1 - static_cast<int>(y / 800 * static_cast<float>(height));
        const uint8_t* p =
            &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
                tolerance)
                return false;
        }
        return true;
    }

    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace tb::testing
