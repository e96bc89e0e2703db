// The buy-keys dialog that follows a save-me offer the keys do not pay for: the price of the third
// revival, a retry that revives once keys came in, a retry or a cancel that ends the run (first
// paying the first-run bonus when it is due), and the run's coins booked at its end.

#include "flow/MessageBuyKeys.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class BuyKeysTest : public DialogsTest {
protected:
    void SetUp() override {
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(page->mesNotEnoughKey);
        ASSERT_NE(page->mesNotEnoughKey->GetComponent<MessageBuyKeys>(), nullptr)
            << "the dialog, not a stand-in";
        StartRun();
    }
    GameObject* Dialog() const { return page->mesNotEnoughKey.Get(); }
};

TEST_F(BuyKeysTest, TheDialogRetriesTheRevivalOrEndsTheRun) {
    struct Case {
        const char* name;
        const char* press;
        int keysBought;  // keys that came in while the dialog was open
        int bonusFirst;
        bool revived, bonusBox, ended;
    };
    const Case cases[] = {
        {"apply with the keys bought", "ButtonApply", 1, 1, true, false, false},
        {"apply still short", "ButtonApply", 0, 1, false, false, true},
        {"cancel", "ButtonCancel", 0, 1, false, false, true},
        {"cancel before the first-run bonus", "ButtonCancel", 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Modules::statusGame != StatusGame::play) {
            page->containAchievement->SetActive(false);
            page->bonusFirstBox->SetActive(false);
            page->containMainGame->SetActive(true);
            page->ResetGame();
            StartRun();
        }
        Modules::bonusFirst = c.bonusFirst;
        Modules::totalKey = 3;
        Modules::timeSaveMe = 2;  // the third revival: 4 keys
        Modules::coinPlayer = 37;
        const int coins = Modules::totalCoin;
        CrashAndOffer();
        ASSERT_TRUE(Click("ButtonSaveMe"));
        ASSERT_TRUE(Dialog()->activeSelf());
        EXPECT_EQ(page->textNeedKeys->text, "NEED KEYS: 4");
        EXPECT_EQ(page->textTotalKeySave->text, "3");
        EXPECT_EQ(page->textButApply->text, "Apply");
        EXPECT_EQ(page->textButCancel->text, "Cancel");
        Steps(30);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);  // waiting for the answer, not ended
        EXPECT_FALSE(Modules::runEndBooked);
        if (c.keysBought) {
            Modules::totalKey += c.keysBought;  // a purchase refreshes the dialog through the page
            page->UpdateKeys();
            EXPECT_EQ(page->textTotalKeySave->text, "4");
        }
        ASSERT_TRUE(Click(c.press));
        EXPECT_FALSE(Dialog()->activeSelf());
        EXPECT_EQ(Modules::statusGame == StatusGame::play, c.revived);
        EXPECT_EQ(Modules::totalKey, c.revived ? 0 : 3);
        EXPECT_EQ(Modules::timeSaveMe, c.revived ? 3 : 2);
        EXPECT_EQ(page->bonusFirstBox->activeSelf(), c.bonusBox);
        EXPECT_EQ(Modules::runEndBooked, c.ended);
        if (c.bonusBox) {
            ASSERT_TRUE(Click("ButtonCloseBox"));
            EXPECT_TRUE(Modules::runEndBooked);
            EXPECT_EQ(Modules::totalCoin, coins + 5000 + 37);
        } else if (c.ended) {
            EXPECT_EQ(Modules::totalCoin, coins + 37);
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins + 37));
        }
        // A second press of the hidden dialog's buttons charges and ends nothing more.
        const int keysAfter = Modules::totalKey;
        if (auto* dialog = Dialog()->GetComponent<MessageBuyKeys>()) {
            dialog->ButtonApply();
            dialog->ButtonCancel();
        }
        EXPECT_EQ(Modules::totalKey, keysAfter);
    }
}

}  // namespace
}  // namespace tb::testing
