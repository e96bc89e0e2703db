// Every end of a run reaches the menu by the player's taps and keys alone, through the pages the
// shipped scene shows: the new best, the mystery boxes, the leaderboards.

#include "tests/social/SocialFixture.h"

namespace tb::testing {
namespace {

class RunEndToMenuTest : public SocialTest {};

TEST_F(RunEndToMenuTest, WithOrWithoutANewBestAndBoxesTheLeaderboardsLeadBackToTheMenu) {
    struct Case {
        bool newBest;
        int boxes;
        const char* leaveBy;  // a button's name, or "back" for the back key
    };
    const Case cases[] = {
        {false, 0, "ButtonGoHome"}, {true, 0, "back"},  {false, 2, "ButtonPlay"},
        {true, 1, "ButtonGoHome"},  {false, 1, "back"}, {true, 0, "ButtonPlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "new best " << c.newBest << ", boxes " << c.boxes << ", leaving by " << c.leaveBy);
        Modules::autoTapPlay = false;
        Modules::totalScore = 1000;
        Modules::totalMysteryBox = c.boxes;
        StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Modules::scorePlayer = c.newBest ? 2000.0f : 10.0f;
        Modules::statusGame = StatusGame::over;
        Modules::HandleGameOver();

        for (int taps = 0; taps < 20 && !Shown(page->containAchievement); ++taps) {
            if (Shown(page->containHighScore)) {
                ASSERT_TRUE(Click("TapToContinue"));
            } else if (Shown(page->containOpenBox)) {
                Click("TapOpenBox");  // taps in the second after an opening are not taken
            }
            Frames(70);
        }
        ASSERT_TRUE(Shown(page->containAchievement));
        EXPECT_EQ(Modules::totalMysteryBox, 0);
        Frames(2);
        if (std::string(c.leaveBy) == "back") {
            PressBack();
        } else {
            ASSERT_TRUE(Click(c.leaveBy));
        }
        EXPECT_FALSE(Shown(page->containAchievement));
        EXPECT_TRUE(Shown(page->containMainGame));
        if (std::string(c.leaveBy) == "ButtonPlay") {
            // Play goes straight on to the next run, without a tap on the menu.
            ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
            Modules::statusGame = StatusGame::over;
            Modules::runEndBooked = true;
            page->ResetGame();
        }
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        Frames(2);
    }
}

}  // namespace
}  // namespace tb::testing
