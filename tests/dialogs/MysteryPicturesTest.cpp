// The mystery-box page (closed, then with its prize), the gift dialogs over the menu and the
// buy-keys dialog over a crashed run, drawn offscreen in English, Arabic and Japanese. Set
// TB_TEST_SHOTS=DIR to keep the pictures.

#include "progression/PageOpenMysteryBox.h"
#include "tests/dialogs/PicturesFixture.h"

namespace tb::testing {
namespace {

class MysteryPictures : public GameScenePictures {
protected:
    void TearDown() override {
        DateTime::clock = nullptr;
        PageOpenMysteryBox::drawInt = nullptr;
        PageOpenMysteryBox::drawFloat = nullptr;
    }
    // The page's glow and particles vary more between drivers than a flat dialog does.
    static bool Near(uint32_t a, uint32_t b, int tolerance = 30) {
        return GameScenePictures::Near(a, b, tolerance);
    }
};

TEST_F(MysteryPictures, ThePageAndTheDialogsInThreeScripts) {
    ASSERT_TRUE(renderer && renderer->ok());
    if (engine.FindAsset("meshes/mysteryBox.glb").empty()) GTEST_SKIP() << "the models are not generated";
    LoadShippedResources(engine);
    ASSERT_FALSE(HasFatalFailure());
    LoadWithDialogs(true);
    ASSERT_FALSE(HasFatalFailure());
    Modules::gameGuide = "NO";
    for (const auto& [language, code] : {std::pair{0, "en"}, std::pair{6, "sa"}, std::pair{7, "jp"}}) {
        SCOPED_TRACE(code);
        Modules::indexLanguage = language;
        page->ChangeAllLanguage();
        const std::string tag = std::string("_") + code;

        // The gift dialogs over the menu, half-way through the wait.
        DateTime::clock = [] { return 1.8e9; };
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
        DateTime::clock = [] { return 1.8e9 + 7.5; };
        ASSERT_TRUE(Click("GetBoards"));
        Frames(30);
        Draw("gift_boards" + tag);
        EXPECT_TRUE(Near(At(100, 300), 0xF7F9FC, 12)) << "the card";
        EXPECT_TRUE(Near(At(170, 470), 0x43C45A, 40)) << "the bar, half full";
        EXPECT_FALSE(Near(At(320, 470), 0x43C45A, 40)) << "the bar's empty half";
        ASSERT_TRUE(Click("ButtonCloseSkis"));
        Frames(30);
        ASSERT_TRUE(Click("GetKeys"));
        Frames(30);
        Draw("gift_keys" + tag);
        ASSERT_TRUE(Click("ButtonCloseKeys"));
        Frames(30);

        // The buy-keys dialog after a crash with too few keys for the third revival.
        StartRun();
        Frames(60);
        Modules::totalKey = 1;
        Modules::timeSaveMe = 2;
        CrashAndOffer();
        ASSERT_TRUE(Click("ButtonSaveMe"));
        Frames(40);
        Draw("buy_keys" + tag);
        EXPECT_TRUE(Near(At(100, 512), 0x43C45A, 40)) << "the apply button, left of its label";
        Modules::bonusFirst = 1;
        Modules::totalMysteryBox = 2;
        Modules::totalScore = 1e9;  // no new best: the boxes come at once
        ASSERT_TRUE(Click("ButtonCancel"));
        ASSERT_TRUE(page->containOpenBox->activeSelf());

        // The page with its closed box, then with a prize.
        Frames(60);
        Draw("mystery_closed" + tag);
        EXPECT_TRUE(Near(At(20, 400), 0x8E5CF7)) << "the page's background";
        PageOpenMysteryBox::drawInt = [](int, int) { return 80; };  // head starts
        PageOpenMysteryBox::drawFloat = [](float, float) { return 2.0f; };
        ASSERT_TRUE(Click("TapOpenBox"));
        Frames(10);
        Draw("mystery_burst" + tag);
        Frames(80);
        Draw("mystery_prize" + tag);
        PageOpenMysteryBox::drawInt = nullptr;
        PageOpenMysteryBox::drawFloat = nullptr;
        ASSERT_TRUE(Click("TapOpenBox"));  // the second box
        ASSERT_TRUE(Click("TapOpenBox"));
        Frames(70);
        ASSERT_TRUE(Click("TapOpenBox"));
        EXPECT_TRUE(page->containAchievement->activeSelf());

        page->containAchievement->SetActive(false);
        page->containMainGame->SetActive(true);
        page->ResetGame();
        Frames(30);
    }
}

}  // namespace
}  // namespace tb::testing
