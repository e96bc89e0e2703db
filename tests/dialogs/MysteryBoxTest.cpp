// The mystery-box page of the game scene: the prize each draw gives and what it pays, boxes from a
// run opened one after another with the quick second tap ignored, then the leaderboards; a box
// from the shop going back to the shop.

#include "progression/PageOpenMysteryBox.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class MysteryBoxTest : public DialogsTest {
protected:
    void SetUp() override {
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(page->containOpenBox);
        box = page->containOpenBox->GetComponentInChildren<PageOpenMysteryBox>(true);
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        PageOpenMysteryBox::drawInt = nullptr;
        PageOpenMysteryBox::drawFloat = nullptr;
    }
    void Draw(int r, float amount) {
        PageOpenMysteryBox::drawInt = [r](int lo, int hi) {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 100);
            return r;
        };
        PageOpenMysteryBox::drawFloat = [amount](float, float) { return amount; };
    }
    bool Tap() { return Click("TapOpenBox"); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    std::string Label(const Handle<Text>& text) const {
        return text && text->gameObject()->activeInHierarchy() ? text->text : "<hidden>";
    }

    PageOpenMysteryBox* box = nullptr;
};

TEST_F(MysteryBoxTest, EachDrawGivesItsPrizeAndPaysIt) {
    struct Case {
        int r;
        float drawn;
        const char* prize;  // the template shown
        const char* title;
        int coins, keys, boards, headStarts, boosters;  // the counts after, from 1000, 2, 5, 9, 6
    };
    const Case cases[] = {
        {0, 40, "PrizeCoins", "100 COIN PACKAGE", 1100, 2, 5, 9, 6},
        {39, 149, "PrizeCoins", "100 COIN PACKAGE", 1100, 2, 5, 9, 6},
        {12, 150, "PrizeCoins", "200 COIN PACKAGE", 1200, 2, 5, 9, 6},
        {25, 250, "PrizeCoins", "200 COIN PACKAGE", 1200, 2, 5, 9, 6},  // 2.5 hundreds: to the even 2
        {30, 350, "PrizeCoins", "400 COIN PACKAGE", 1400, 2, 5, 9, 6},  // 3.5: to the even 4
        {40, 2, "PrizeKeys", "2 KEY PACKAGE", 1000, 4, 5, 9, 6},
        {59, 2.5f, "PrizeKeys", "2 KEY PACKAGE", 1000, 4, 5, 9, 6},
        {60, 2, "PrizeHoverboard", "2x HOVERBOARD", 1000, 2, 7, 9, 6},
        {74, 1, "PrizeHoverboard", "1x HOVERBOARD", 1000, 2, 6, 9, 6},
        {75, 3, "PrizeHeadStart", "3x HEADSTART", 1000, 2, 5, 10, 6},  // capped at 10, the title says 3
        {89, 1, "PrizeHeadStart", "1x HEADSTART", 1000, 2, 5, 10, 6},
        {90, 2, "PrizeScoreBooster", "2x SCOREBOOSTER", 1000, 2, 5, 9, 7},  // capped at 7
        {99, 1, "PrizeScoreBooster", "1x SCOREBOOSTER", 1000, 2, 5, 9, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        Modules::totalCoin = 1000;
        Modules::totalKey = 2;
        Modules::totalSkis = 5;
        Modules::totalHeadStart = 9;
        Modules::totalScoreBooster = 6;
        Modules::totalMysteryBox = 1;
        Draw(c.r, c.drawn);
        ASSERT_TRUE(PageOpenMysteryBox::Open("ShowAchievement", page->containMainGame.Get()));
        EXPECT_EQ(box->textStatus->text, "Tap to open!");
        EXPECT_EQ(Label(box->textTitleItem), "<hidden>");
        ASSERT_TRUE(Tap());
        Seconds(0.45f);
        EXPECT_FALSE(box->openDone);
        Seconds(0.1f);
        ASSERT_TRUE(box->openDone);
        ASSERT_TRUE(box->itemBonus);
        EXPECT_EQ(box->itemBonus->name, std::string(c.prize) + "(Clone)");
        EXPECT_EQ(box->itemBonus->parent(), box->containItemBonus.Get());
        EXPECT_EQ(Label(box->textTitleItem), c.title);
        EXPECT_NE(Label(box->textNoteItem), "");
        EXPECT_EQ(box->textStatus->text, "Tap to continue");
        EXPECT_EQ(Modules::totalCoin, c.coins);
        EXPECT_EQ(Modules::totalKey, c.keys);
        EXPECT_EQ(Modules::totalSkis, c.boards);
        EXPECT_EQ(Modules::totalHeadStart, c.headStarts);
        EXPECT_EQ(Modules::totalScoreBooster, c.boosters);
        EXPECT_EQ(box->textCoin->text, std::to_string(c.coins));
        EXPECT_EQ(box->textKey->text, std::to_string(c.keys));
        EXPECT_EQ(Modules::totalMysteryBox, 0);
        EXPECT_EQ(box->textBox->text, "1");  // kept until the next box
        Seconds(0.5f);
        page->containAchievement->SetActive(false);
    }
    // What the last cases saved, through the game's writers.
    EXPECT_EQ(Saved("SaveCoin"), "1400");  // the last coin prize
    EXPECT_EQ(Saved("SaveHeadStart"), "10");
    EXPECT_EQ(Saved("SaveScoreBooster"), "7");
}

TEST_F(MysteryBoxTest, ThreeBoxesFromARunOpenInTurnThenTheLeaderboards) {
    Draw(45, 1);  // a key each
    Modules::totalKey = 0;
    Modules::totalMysteryBox = 3;
    Modules::totalScore = 500;
    Modules::scorePlayer = 100;  // no new best: the boxes come straight after the run
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    ASSERT_TRUE(Shown(page->containOpenBox));
    EXPECT_FALSE(Shown(page->containMainGame));
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    for (int n = 3; n >= 1; --n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(box->textBox->text, std::to_string(n));
        EXPECT_FALSE(box->openDone);
        ASSERT_TRUE(box->mysteryBoxUse);
        if (n == 2) {
            Frames(1);    // not in the frame of the tap that showed this box
            PressBack();  // the back key opens too
        } else {
            ASSERT_TRUE(Tap());
        }
        Seconds(0.6f);
        EXPECT_TRUE(box->openDone);
        EXPECT_EQ(box->mysteryBoxUse.Get(), nullptr) << "the opened box is gone after 0.4 s";
        // Within the second after the opening a tap is ignored: the prize stays, no next box.
        ASSERT_TRUE(Tap());
        EXPECT_TRUE(box->openDone);
        EXPECT_EQ(Modules::totalKey, 4 - n);
        Seconds(0.45f);
        ASSERT_TRUE(Tap());
    }
    EXPECT_FALSE(Shown(page->containOpenBox));
    EXPECT_TRUE(Shown(page->containAchievement));
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
}

TEST_F(MysteryBoxTest, ABoxFromTheShopGoesBackToTheShopAfterOnePrize) {
    Draw(70, 1);
    Modules::totalMysteryBox = 0;
    page->containMainGame->SetActive(false);
    page->containShopItem->SetActive(true);
    ASSERT_TRUE(PageOpenMysteryBox::Open("ShopItems", page->containShopItem.Get()));
    EXPECT_FALSE(Shown(page->containShopItem));
    EXPECT_EQ(box->textBox->text, "0");
    ASSERT_TRUE(Tap());
    Seconds(1.1f);
    ASSERT_TRUE(box->openDone);
    EXPECT_EQ(Label(box->textTitleItem), "1x HOVERBOARD");
    ASSERT_TRUE(Tap());
    EXPECT_TRUE(Shown(page->containShopItem));
    EXPECT_FALSE(Shown(page->containOpenBox));
    EXPECT_FALSE(Shown(page->containAchievement));
}

}  // namespace
}  // namespace tb::testing
