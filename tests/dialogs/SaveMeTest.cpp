// The save-me offer in the game scene after the hero's crash: the ring over 150 physics steps and
// the run's end on the next one, the first-run bonus box instead of the end while it was never
// paid, the price of each revival of one run, and the buy-keys dialog when the keys are too few.

#include "flow/MessageSaveMe.h"
#include "platform/ui/Image.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class SaveMeTest : public DialogsTest {
protected:
    void SetUp() override {
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        StartRun();
    }
    // After an ended run: the menu again, then a run.
    void NewRun() {
        if (!Modules::runEndBooked) return;
        page->containAchievement->SetActive(false);
        page->containMainGame->SetActive(true);
        page->ResetGame();
        StartRun();
    }
    float Ring() const { return saveMe->iconCooldown->fillAmount; }
    GameObject* Offer() const { return page->mesSaveMeBox.Get(); }
    GameObject* BonusBox() const { return page->bonusFirstBox.Get(); }
};

TEST_F(SaveMeTest, TheRingEmptiesOverThreeSecondsOfStepsAndTheRunEndsOnTheNext) {
    struct Case {
        int bonusFirst;
        bool bonusBox;  // the first-run bonus instead of the run's end
    };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.bonusFirst);
        NewRun();
        Modules::bonusFirst = c.bonusFirst;
        const int coins = Modules::totalCoin;
        CrashAndOffer();
        EXPECT_EQ(saveMe->totalTime, 150);
        EXPECT_FLOAT_EQ(Ring(), 1);
        Steps(75);
        EXPECT_FLOAT_EQ(Ring(), 0.5f);
        Steps(75);
        EXPECT_FLOAT_EQ(Ring(), 0);
        EXPECT_TRUE(Offer()->activeSelf());
        EXPECT_FALSE(Modules::runEndBooked);
        Steps(1);
        EXPECT_FALSE(saveMe->mesShow);
        EXPECT_FALSE(Offer()->activeSelf());  // at once, without the close animation
        EXPECT_EQ(BonusBox()->activeSelf(), c.bonusBox);
        EXPECT_EQ(Modules::runEndBooked, !c.bonusBox);
        EXPECT_EQ(Modules::bonusFirst, 1);
        if (c.bonusBox) {
            EXPECT_EQ(Modules::totalCoin, coins + 5000);
            ASSERT_TRUE(Click("ButtonCloseBox"));
            EXPECT_FALSE(BonusBox()->activeSelf());
            EXPECT_TRUE(Modules::runEndBooked);
        }
    }
}

TEST_F(SaveMeTest, APressBesideTheOfferEndsTheRunAtOnceWhateverTheKeys) {
    Modules::bonusFirst = 1;
    Modules::totalKey = 50;
    CrashAndOffer();
    Steps(10);
    ASSERT_TRUE(TapBeside("PanelOutside"));
    EXPECT_FALSE(Offer()->activeSelf());
    EXPECT_TRUE(Modules::runEndBooked);
    EXPECT_EQ(Modules::totalKey, 50);
    // The ring stopped with it: no second end later.
    Steps(200);
    EXPECT_FALSE(saveMe->mesShow);
}

TEST_F(SaveMeTest, EachRevivalOfARunCostsTwiceThePreviousAndTheRunGoesOn) {
    Modules::totalKey = 10;
    const std::vector<std::pair<std::string, int>> expected{{"1", 9}, {"2", 7}, {"4", 3}};
    for (const auto& [price, keysAfter] : expected) {
        SCOPED_TRACE(price);
        CrashAndOffer();
        EXPECT_EQ(saveMe->textKey->text, price);
        EXPECT_EQ(saveMe->totalTextKey->text, std::to_string(Modules::totalKey));
        Steps(20);
        ASSERT_TRUE(Click("ButtonSaveMe"));
        EXPECT_EQ(Modules::totalKey, keysAfter);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_FALSE(saveMe->mesShow);
        // The offer closes with its animation, and the revived run is not ended by the old ring.
        ASSERT_GE(FramesUntil([&] { return !Offer()->activeSelf(); }, 60), 0);
        EXPECT_FALSE(Modules::runEndBooked);
    }
    EXPECT_EQ(Saved("SaveKey"), "3");
}

TEST_F(SaveMeTest, TheOfferAnswersOnceSoASecondPressChargesNothingAndEndsNothing) {
    Modules::totalKey = 10;
    CrashAndOffer();
    ASSERT_TRUE(Click("ButtonSaveMe"));
    ASSERT_TRUE(Offer()->activeSelf());  // still closing
    EXPECT_TRUE(Click("ButtonSaveMe"));
    EXPECT_TRUE(TapBeside("PanelOutside"));
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_FALSE(Modules::runEndBooked);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(SaveMeTest, TooFewKeysOpenTheBuyKeysDialogAndTheRunHasNotEnded) {
    Modules::totalKey = 1;
    Modules::timeSaveMe = 1;  // the second revival costs 2
    CrashAndOffer();
    EXPECT_EQ(saveMe->textKey->text, "2");
    ASSERT_TRUE(Click("ButtonSaveMe"));  // in the frame the offer opened: its close still wins
    EXPECT_TRUE(page->mesNotEnoughKey->activeSelf());
    EXPECT_EQ(Modules::totalKey, 1);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_FALSE(Modules::runEndBooked);
    EXPECT_FALSE(saveMe->mesShow);
    ASSERT_GE(FramesUntil([&] { return !Offer()->activeSelf(); }, 60), 0);
    Steps(200);  // no ring left to end the run behind the buy-keys dialog
    EXPECT_FALSE(Modules::runEndBooked);
}

}  // namespace
}  // namespace tb::testing
