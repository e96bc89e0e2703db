// The save-me offer and the pause dialog drawn offscreen over a run of the game scene, as the
// player sees them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include <cstdlib>

#include "platform/render/InterfaceRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class DialogPictures : public DialogsTest {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.offscreen = true;
        o.hidden = true;
        std::string error;
        window = Window::Open(o, error);
        ASSERT_TRUE(window) << error;
    }
    static void TearDownTestSuite() { window.reset(); }

    DialogPictures() {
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
    // The colour at reference coordinates (480 x 800, origin top left).
    uint32_t At(float x, float y) const {
        const int px = static_cast<int>(x / 480 * static_cast<float>(width));
        const int py = height - 1 - static_cast<int>(y / 800 * static_cast<float>(height));
        const uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
                return false;
        }
        return true;
    }

    static inline std::unique_ptr<Window> window;
    RenderSystem* renderer = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(DialogPictures, TheSaveMeOfferAndThePauseDialogOverARun) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/roadLane.glb").empty()) GTEST_SKIP() << "the models are not generated";
    LoadWithDialogs(true);
    ASSERT_FALSE(HasFatalFailure());
    Modules::gameGuide = "NO";
    Modules::totalKey = 12;
    StartRun();
    Frames(90);

    CrashAndOffer();
    Steps(45);  // the ring has lost some 30 %
    Draw("dialog_saveme");
    EXPECT_TRUE(Near(At(130, 250), 0xF7F9FC));   // the card, left of the ring
    EXPECT_TRUE(Near(At(318, 315), 0x4FC3F7, 40));  // the ring's remaining time at three o'clock

    ASSERT_TRUE(Click("ButtonSaveMe"));
    Frames(60);
    ASSERT_TRUE(Click("Pause"));
    Frames(30);
    Draw("dialog_pause");
    EXPECT_TRUE(Near(At(180, 338), 0x43C45A, 40));  // the resume button, beside its icon
}

}  // namespace
}  // namespace tb::testing
