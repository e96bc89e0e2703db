// The menu's two gift dialogs in the game scene, on a clock the test moves: the bar and the status
// over the 15 s wait, the video asked for only when ready and paid only when watched to the end,
// the clock set back, and stamps that name no moment.

#include <cmath>

#include "progression/CooldownGift.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class GiftDialogsTest : public DialogsTest {
protected:
    static constexpr double kStart = 1.8e9;  // 2027-01-15, UTC

    void SetUp() override {
        DateTime::clock = [this] { return now; };
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(page->getSkisBox && page->getKeysBox);
        skis = page->getSkisBox->GetComponent<CooldownSkis>();
        keys = page->getKeysBox->GetComponent<CooldownKey>();
        ASSERT_TRUE(skis && keys);
        PageMainGame::hooks().requestRewardBasedVideo = [this](bool autoShow,
                                                               std::function<void(bool)> done) {
            ++requests;
            EXPECT_TRUE(autoShow);
            video = std::move(done);
        };
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    void TearDown() override { DateTime::clock = nullptr; }
    // Moves the clock and lets the dialog's once-a-second look happen.
    void After(double seconds) {
        now = kStart + seconds;
        Frames(61);
    }
    std::string Status(const CooldownGift& gift) const { return gift.textStatus->text; }

    double now = kStart;
    CooldownSkis* skis = nullptr;
    CooldownKey* keys = nullptr;
    int requests = 0;
    std::function<void(bool)> video;
};

TEST_F(GiftDialogsTest, TheBoardGiftFillsOverFifteenSecondsAndPaysAWatchedVideo) {
    Modules::totalSkis = 3;
    ASSERT_TRUE(Click("GetBoards"));
    EXPECT_TRUE(page->getSkisBox->activeSelf());
    EXPECT_EQ(skis->textTitle->text, "GET HOVERBOARD");
    EXPECT_EQ(Status(*skis), "Please wait!");
    After(7.5);
    EXPECT_NEAR(skis->runProgress->fillAmount, 0.5f, 1e-4f);
    EXPECT_EQ(Status(*skis), "Please wait!");
    EXPECT_FALSE(skis->allowClick);
    ASSERT_TRUE(Click("ButtonViewSkis"));  // not ready: the sound only
    EXPECT_EQ(requests, 0);
    After(15);
    EXPECT_FLOAT_EQ(skis->runProgress->fillAmount, 1);
    EXPECT_EQ(Status(*skis), "Click view");
    ASSERT_TRUE(Click("ButtonViewSkis"));
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
    // The wait starts again at the press, so a second press asks for no second video.
    EXPECT_EQ(Status(*skis), "Please wait!");
    EXPECT_FALSE(skis->allowClick);
    ASSERT_TRUE(Click("ButtonViewSkis"));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis").SecondsSinceEpoch(), static_cast<long long>(now));
    video(true);
    EXPECT_GE(Modules::totalSkis, 4);
    EXPECT_LE(Modules::totalSkis, 5);
    EXPECT_EQ(Saved("SaveSkis"), std::to_string(Modules::totalSkis));
    ASSERT_TRUE(Click("ButtonCloseSkis"));
    ASSERT_GE(FramesUntil([&] { return !page->getSkisBox->activeSelf(); }, 60), 0);
}

TEST_F(GiftDialogsTest, TheKeyGiftPaysOneKeyForAWatchedVideoAndNothingForAnEarlyClose) {
    Modules::totalKey = 2;
    ASSERT_TRUE(Click("GetKeys"));
    EXPECT_EQ(keys->textTitle->text, "GET KEYS");
    After(14);
    EXPECT_EQ(Status(*keys), "Please wait!");
    After(15);
    EXPECT_EQ(Status(*keys), "Click view");
    ASSERT_TRUE(Click("ButtonViewKeys"));
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");
    video(false);  // closed early
    EXPECT_EQ(Modules::totalKey, 2);
    After(31);
    EXPECT_EQ(Status(*keys), "Click view");
    ASSERT_TRUE(Click("ButtonViewKeys"));
    ASSERT_EQ(requests, 2);
    video(true);
    EXPECT_EQ(Modules::totalKey, 3);
    EXPECT_EQ(Saved("SaveKey"), "3");
    PressBack();  // closes the dialog, as its cross does
    ASSERT_GE(FramesUntil([&] { return !page->getKeysBox->activeSelf(); }, 60), 0);
    EXPECT_FALSE(keys->IsInvoking("UpdateTime"));
    EXPECT_FALSE(Shown(page->mesSetting)) << "the menu did not take the key too";
}

TEST_F(GiftDialogsTest, AClockSetBackADayCostsTheGiftsGoodsButAZoneChangeDoesNot) {
    struct Case {
        double back;  // seconds the clock goes back from the stamp
        bool forfeited;
    };
    for (const Case c : {Case{2 * 3600, false}, Case{86400 + 60, true}}) {
        SCOPED_TRACE(c.back);
        now = kStart;
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
        Modules::totalSkis = 6;
        Modules::totalKey = 4;
        ASSERT_TRUE(Click("GetBoards"));
        ASSERT_TRUE(page->getSkisBox->activeSelf());
        now = kStart - c.back;
        Frames(61);
        EXPECT_EQ(Modules::totalSkis, c.forfeited ? 0 : 6);
        EXPECT_EQ(Modules::totalKey, 4);  // the board dialog forfeits boards only
        EXPECT_EQ(Status(*skis), "Please wait!");
        // Either way the wait starts again from now.
        EXPECT_EQ(Modules::LoadOldDateTime("GetSkis").SecondsSinceEpoch(), static_cast<long long>(now));
        if (c.forfeited) {
            EXPECT_EQ(Saved("SaveSkis"), "0");
            EXPECT_EQ(skis->textNumMenu->text, "0");
            EXPECT_TRUE(skis->IsInvoking("UpdateTime") == false);
        } else {
            ASSERT_TRUE(Click("ButtonCloseSkis"));
        }
        ASSERT_GE(FramesUntil([&] { return !page->getSkisBox->activeSelf(); }, 60), 0);

        ASSERT_TRUE(Click("GetKeys"));
        now = kStart - c.back - 86400 * 2;  // well past the key stamp too
        Frames(61);
        EXPECT_EQ(Modules::totalKey, 0);
        EXPECT_EQ(Saved("SaveKey"), "0");
        ASSERT_GE(FramesUntil([&] { return !page->getKeysBox->activeSelf(); }, 60), 0);
    }
}

TEST_F(GiftDialogsTest, AStampThatNamesNoMomentReadsAsNow) {
    for (const auto& [part, value] :
         std::vector<std::pair<std::string, std::string>>{{"Month", "13"}, {"Day", "0"}, {"Hour", "noon"}}) {
        SCOPED_TRACE(part);
        Modules::totalSkis = 2;
        Modules::SaveNewDateTime("GetSkis");
        if (value == "noon") {
            store->SetString("GetSkis" + part, value);
        } else {
            store->SetInt("GetSkis" + part, std::stoi(value));
        }
        skis->ShowMessageBox();
        EXPECT_EQ(Modules::totalSkis, 2);
        EXPECT_EQ(Status(*skis), "Please wait!");
        skis->CancelInvoke();
    }
}

}  // namespace
}  // namespace tb::testing
