// The save-me offer and the pause dialog drawn offscreen over a run of the game scene, as the
// player sees them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include "tests/dialogs/PicturesFixture.h"

namespace tb::testing {
namespace {

class DialogPictures : public GameScenePictures {
protected:
    // The colour at reference coordinates (480 x 800, origin top left).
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
    EXPECT_TRUE(Near(At(130, 250), 0xF7F9FC));      // the card, left of the ring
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
