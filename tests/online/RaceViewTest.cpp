// The race itself on the shipped game scene, drawn offscreen: the live view each player streams and
// shows, the decision by the first crash or leave, the win milestones, the result dialog's booking.

#include <algorithm>

#include "online/MessageResultOnline.h"
#include "platform/rooms/RoomSystem.h"
#include "platform/ui/UISystem.h"
#include "state/SavedFormats.h"
#include "tests/online/RaceViewFixture.h"

namespace tb::testing {
namespace {

// Each case skips the race itself and decides it by calling StartView(true) directly, so only the
// tallies, the bonus and the saved text are under test. A win pays every milestone it has reached
// that is still unpaid: with 9 wins and none paid, the tenth win pays 1000 + 5000 = 6000.
TEST_F(RaceViewTest, TheWinMilestonesPayOnceEachAndTheUnpaidOnesBelowWithThem) {
    struct Case {
        // bonusWin is how many of the three milestones (3, 10 and 30 wins) have been paid; the row
        // with -1 expects the same as 0 would give.
        int totalWin, bonusWin;  // saved before the win
        int coins, bonusAfter, totalAfter;
        const char* title;
    };
    // The milestones are worth 1000, 5000 and 10000, so 29 wins with one paid gives 5000 + 10000 =
    // 15000. A late win still collects: the hundredth, with two paid, gets the 10000 of the
    // thirtieth. Once the count stands at 100 it no longer rises, and nothing is paid even with
    // milestones open.
    const Case cases[] = {
        {0, 0, 0, 0, 1, ""},
        {1, 0, 0, 0, 2, ""},
        {2, 0, 1000, 1, 3, "WIN 3 TIMES"},
        {3, 1, 0, 1, 4, ""},  // the fourth win: nothing more
        {8, -1, 1000, 1, 9, "WIN 3 TIMES"},
        {9, 0, 6000, 2, 10, "WIN 10 TIMES"},
        {9, 1, 5000, 2, 10, "WIN 10 TIMES"},
        {12, 2, 0, 2, 13, ""},
        {29, 0, 16000, 3, 30, "WIN 30 TIMES"},
        {29, 1, 15000, 3, 30, "WIN 30 TIMES"},
        {29, 2, 10000, 3, 30, "WIN 30 TIMES"},
        {40, 3, 0, 3, 41, ""},
        {99, 2, 10000, 3, 100, "WIN 30 TIMES"},
        {100, 3, 0, 3, 100, ""},  // counted no further; the score server still hears of it
        {100, 0, 0, 0, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalWin) + "," + std::to_string(c.bonusWin));
        Modules::totalWin = c.totalWin;
        Modules::bonusWin = c.bonusWin;
        Modules::bonusFirst = 1;
        Modules::SaveBonusWinFirst();
        // The scene is not reloaded between cases, so winNow keeps growing and is compared with
        // its value before the win.
        const int winsBefore = Modules::winNow;
        // The same view serves all the cases, so each needs a new race first; a result already
        // decided would otherwise stand.
        view->NewRace();
        view->StartView(true);
        EXPECT_EQ(view->bonusCoins, c.coins);
        EXPECT_EQ(view->stringTitle, c.title);
        EXPECT_EQ(Modules::bonusWin, c.bonusAfter);
        EXPECT_EQ(Modules::totalWin, c.totalAfter);
        EXPECT_EQ(Modules::winNow, winsBefore + 1);
        // The saved text holds three numbers in the order bonusFirst, bonusWin, totalWin, and it
        // must already be up to date when the win is decided, before any banner or dialog.
        EXPECT_EQ(SavedFormats::SplitNumbers(SavedText("SaveBonusWinFirst"), 3),
                  (std::vector<int>{1, c.bonusAfter, c.totalAfter}));
    }
}

TEST_F(RaceViewTest, TheThirdWinShowsTheBonusOnTheBannerAndPaysItThen) {
    // Two wins are on the books, so the opponent's leaving below makes the third and reaches the
    // first milestone.
    Modules::totalWin = 2;
    Modules::totalCoin = 40;
    ASSERT_NO_FATAL_FAILURE(StartRace());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    rooms->FireOtherLeft(kOpponent, 1);
    EXPECT_EQ(view->stringTitle, "WIN 3 TIMES");
    EXPECT_EQ(Modules::totalCoin, 40) << "paid with the banner, not before";
    ASSERT_NO_FATAL_FAILURE(WaitForResult());
    // 40 coins before the race plus the 1000 of the first milestone.
    EXPECT_EQ(Modules::totalCoin, 1040);
    GameObject* texts = Modules::panelTextEffectWinLose->child(1);
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(texts->child(1)->activeSelf());
    EXPECT_EQ(texts->child(1)->GetComponent<Text>()->text, "WIN 3 TIMES");
    // Only the start of the text is fixed; whatever follows the amount is left open.
    EXPECT_EQ(texts->child(2)->GetComponent<Text>()->text.rfind("+1000", 0), 0u);
    Frames(40);
    Shot("race-win-bonus");
}

// The player who crashes first leaves the room and loses; the one told of it wins, and the reset of
// its own room that follows does not turn the win into a loss.
TEST_F(RaceViewTest, TheCrasherLosesAndTheOtherWins) {
    struct Side {
        const char* name;
        bool crashes;
    };
    for (const Side side : {Side{"crasher", true}, Side{"winner", false}}) {
        SCOPED_TRACE(side.name);
        // The Modules fields outlive a scene, so the first side's tallies would carry over. The
        // exact 0 and 1 expected below depend on this reset.
        ModulesFields::RestoreDefaults();
        ASSERT_NO_FATAL_FAILURE(Load());
        // Load() builds a new scene, so the pointers taken in SetUp must be fetched again. The
        // cancelRoom hook reads `manager` when it is called and so follows the new one.
        manager = NetworkMagnager::Current();
        view = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>();
        rooms->ClearCalls();
        ASSERT_NO_FATAL_FAILURE(StartRace());
        ASSERT_NO_FATAL_FAILURE(WaitForPlay());
        Frames(90);
        if (side.crashes) {
            // The crash reaches the room through the cancelRoom hook. No frame runs before the
            // check, so no stream write can follow LeaveRoom as the last call.
            Hero()->ShowBoxSaveMe();
            EXPECT_EQ(rooms->calls().back(), "LeaveRoom") << "the crash leaves the room";
        } else {
            rooms->FireOtherLeft(kOpponent, 1);
            EXPECT_EQ(rooms->calls().back(), "LeaveRoom") << "a room never outlives its second player";
        }
        // The double confirms nothing by itself, so the test delivers the answer to LeaveRoom. On
        // the winner's side this arrives after the win is decided and must change neither the
        // message nor the tallies.
        rooms->FireLeft();
        EXPECT_TRUE(view->statusRun);
        EXPECT_EQ(view->mesWin, !side.crashes);
        EXPECT_EQ(view->textMessage->text, side.crashes ? "YOU\nLOSE" : "YOU\nWIN");
        EXPECT_EQ(view->textMessage->color, side.crashes ? view->colorLose : view->colorWin);
        EXPECT_EQ(Modules::loseNow, side.crashes ? 1 : 0);
        EXPECT_EQ(Modules::winNow, side.crashes ? 0 : 1);
        EXPECT_EQ(Modules::totalWin, side.crashes ? 0 : 1);
        // failNow counts lost connections; a crash is an ordinary loss and leaves it at 0.
        EXPECT_EQ(Modules::failNow, 0);
        EXPECT_FALSE(manager->syncWrite || manager->syncRead) << "the live-picture objects go with the room";
        ASSERT_NO_FATAL_FAILURE(WaitForResult());
        EXPECT_FALSE(Modules::startViewOnline);
        EXPECT_FALSE(Shown(Modules::panelViewEnemy));
        EXPECT_FALSE(Shown(page->containUIPlay));
        EXPECT_TRUE(Shown(Modules::panelTextEffectWinLose));
        EXPECT_EQ(BannerTitle(), side.crashes ? "YOU LOSE" : "YOU WIN");
        if (!side.crashes) {
            EXPECT_EQ(Modules::statusGame, StatusGame::stop) << "the winner's hero stops";
        }
        Frames(40);
        Shot(std::string("race-") + side.name);
    }
}

TEST_F(RaceViewTest, ADecisionInTheFirstSecondsIsKeptWhenThePanelIsRefreshed) {
    ASSERT_NO_FATAL_FAILURE(StartRace());
    EXPECT_TRUE(Modules::panelViewEnemy->activeSelf()) << "shown as the start call arrives";
    EXPECT_FALSE(view->statusRun);
    // The opponent leaves during the start animation, before the HUD is up.
    rooms->FireOtherLeft(kOpponent, 1);
    // The win is counted as soon as the opponent leaves, without waiting for the run to reach
    // play.
    EXPECT_EQ(Modules::winNow, 1);
    // The page refreshes the panel once it knows the score to beat (here at once); the result stands.
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    // A refresh made by hand, so that one surely comes after the decision; it must not set the
    // panel back to an undecided race.
    page->UpdateAvatarEnemy();
    Frames(30);
    EXPECT_TRUE(view->statusRun);
    EXPECT_TRUE(view->mesWin);
    EXPECT_EQ(view->textMessage->text, "YOU\nWIN");
    // The confirmation of this player's own leaving comes last and must not add a loss to the win.
    rooms->FireLeft();
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(Modules::winNow, 1);
}

TEST_F(RaceViewTest, ALostConnectionIsAFailureAndALoss) {
    ASSERT_NO_FATAL_FAILURE(StartRace());
    Frames(20);  // still in the start animation: it counts all the same
    // Unlike a crash, a dropped connection raises two tallies, the failure and the loss.
    rooms->FireFailure(RoomEventType::disconnected, "timed out");
    EXPECT_EQ(Modules::failNow, 1);
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(view->textMessage->text, "YOU\nLOSE");
}

TEST_F(RaceViewTest, FramesAreTakenOnlyWhileThePingAllowsAtMostTenASecondAndNoneAfterTheResult) {
    ASSERT_TRUE(renderer) << "no offscreen renderer";
    ASSERT_NO_FATAL_FAILURE(StartRace());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    Texture& target = *writer->myRender;
    EXPECT_EQ(target.width(), 60);
    EXPECT_EQ(target.height(), 80);

    // The limit lies somewhere between the 600 used here and the 400 used below; the test does not
    // pin down where.
    rooms->SetPing(600);
    // Frames may already have been captured on the way to play, so the count is compared with this
    // starting value.
    const uint64_t readBacks = target.readBackCount();
    rooms->ClearCalls();
    Frames(120);
    EXPECT_EQ(Written(), 0) << "a slow connection only pauses the capture";
    EXPECT_EQ(target.readBackCount(), readBacks) << "nor is the picture drawn for nothing";

    rooms->SetPing(400);
    Frames(180);  // three seconds
    const int sent = Written();
    // 180 frames at 60 a second allow 30 pictures, one every six frames; the lower bound leaves
    // room for a few that slip to a later frame.
    EXPECT_GE(sent, 25);
    EXPECT_LE(sent, 30) << "at most ten frames a second";
    std::vector<uint8_t> last;
    ASSERT_TRUE(rooms->TakeWritten(RoomSystem::Of(engine).IdOf(manager->syncWrite.Get()), last));
    std::string error;
    const auto frame = Jpeg::Decode(last.data(), last.size(), Jpeg::Limits{}, error);
    ASSERT_TRUE(frame) << error;
    EXPECT_EQ(frame->width, 60);
    EXPECT_EQ(frame->height, 80);
    // The raw picture would be 60 * 80 * 4 = 19200 bytes, so this also shows that it travels
    // compressed.
    EXPECT_LT(last.size(), 6000u);
    // The picture is the run as the render camera sees it, not an empty target.
    int lit = 0;
    // The comparison binds last: each pixel adds 1 when its red and green together exceed 40. More
    // than half of the 4800 pixels must pass.
    for (size_t i = 0; i < frame->rgba.size(); i += 4) lit += frame->rgba[i] + frame->rgba[i + 1] > 40;
    EXPECT_GT(lit, 60 * 80 / 2);

    rooms->FireOtherLeft(kOpponent, 1);
    ASSERT_NO_FATAL_FAILURE(WaitForResult());
    rooms->ClearCalls();
    Frames(60);
    EXPECT_EQ(Written(), 0) << "nothing is sent once the race is decided";
}

TEST_F(RaceViewTest, OpponentFramesGoIntoOneTextureAndBadOrSmallOnesAreDropped) {
    ASSERT_NO_FATAL_FAILURE(StartRace());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    Image* live = manager->imageShowLive.Get();
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(reader->myImage.Get(), live);

    // Frame's last argument fills green and blue while red stays at 255, so 0 gives pure red and
    // 255 gives white.
    rooms->PushStream(kOpponentLive, Frame(60, 80, 0));
    Frames(2);
    ASSERT_TRUE(live->sprite.runtimeTexture);
    const Texture* shown = live->sprite.runtimeTexture.get();
    EXPECT_EQ(shown, reader->receiveImage.get());
    EXPECT_EQ(shown->width(), 60);
    // JPEG is lossy, so the colour is checked within a margin.
    const Color red = shown->GetPixel(30, 40);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    Frames(4);
    EXPECT_FALSE(Shown(view->imageLoading)) << "the loading indicator goes with the first frame";

    // Ten frames a second for a while: still that one texture.
    for (int i = 0; i < 30; ++i) {
        // The largest value is 29 * 8 = 232, which fits the byte, and each picture differs from
        // the one before.
        rooms->PushStream(kOpponentLive, Frame(60, 80, static_cast<uint8_t>(i * 8)));
        Frames(6);
        ASSERT_EQ(live->sprite.runtimeTexture.get(), shown);
    }
    // The first red frame and the thirty of the loop.
    EXPECT_EQ(reader->framesShown(), 31);

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = Frame(60, 80, 255);
    cut.resize(cut.size() / 3);
    // The first two fail as pictures; the third is a whole JPEG and is refused for its size alone,
    // so the texture is never resized to fit a frame.
    const Bad bads[] = {{"not a picture", {1, 2, 3, 4}}, {"cut short", cut}, {"smaller", Frame(30, 40, 0)}};
    // The version would move with an upload, so an unchanged one shows that a bad frame never
    // touched the texture.
    const uint64_t version = shown->version();
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.what);
        rooms->PushStream(kOpponentLive, bad.bytes);
        Frames(2);
        EXPECT_EQ(shown->version(), version) << "the last good frame stays";
        EXPECT_EQ(shown->width(), 60);
    }
    EXPECT_EQ(reader->framesDropped(), 3);
}

TEST_F(RaceViewTest, OkayBooksTheBestScoreAndTheCoinsOnceAndGoesBackToTheMenu) {
    Modules::totalScore = 200;
    Modules::totalCoin = 100;
    Modules::SaveScore();
    Modules::SaveCoin();
    ASSERT_NO_FATAL_FAILURE(StartRace());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    Hero()->ShowBoxSaveMe();
    rooms->FireLeft();
    ASSERT_NO_FATAL_FAILURE(WaitForResult());
    // Set after the race has ended, so the run cannot alter them; the dialog reads them when OKAY
    // is pressed.
    Modules::scorePlayer = 250;
    Modules::coinPlayer = 30;
    auto* dialog = Modules::resultOnlineBox->GetComponent<MessageResultOnline>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textButOkay->text, "OKAY");
    ASSERT_TRUE(UISystem::Of(engine)->Click("ButtonOkay"));
    // Called directly, past the hit test. Booking twice would make the coins 160 instead of 130.
    dialog->ButtonOkayClick();  // a second press before the dialog has gone
    EXPECT_EQ(Modules::totalScore, 250);
    EXPECT_EQ(Modules::totalCoin, 130);
    EXPECT_EQ(SavedText("SaveScore"), "250");
    EXPECT_EQ(SavedText("SaveCoin"), "130");
    EXPECT_FALSE(Shown(Modules::resultOnlineBox));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Modules::autoTapPlay);
    Frames(30);
    EXPECT_FALSE(Shown(Modules::panelTextEffectWinLose) && Shown(Modules::parentResultOnline));

    // A lower score leaves the best as it is; the coins still count.
    ASSERT_NO_FATAL_FAILURE(StartRace());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    Hero()->ShowBoxSaveMe();
    rooms->FireLeft();
    ASSERT_NO_FATAL_FAILURE(WaitForResult());
    // 120 is below the best of 250, which stays, while the coins go from 130 to 135. This second
    // race runs in the same scene, so the first booking must have left the dialog able to book
    // again.
    Modules::scorePlayer = 120;
    Modules::coinPlayer = 5;
    ASSERT_TRUE(UISystem::Of(engine)->Click("ButtonOkay"));
    EXPECT_EQ(Modules::totalScore, 250);
    EXPECT_EQ(Modules::totalCoin, 135);
}

}  // namespace
}  // namespace tb::testing
