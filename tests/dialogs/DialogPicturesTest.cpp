// The save-me offer and the pause dialog drawn offscreen over a run of the game scene, as the
// player sees them. Set TB_TEST_SHOTS=DIR to keep the pictures.

#include "tests/dialogs/PicturesFixture.h"

namespace tb::testing {
namespace {

using DialogPictures = GameScenePictures;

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
