// The leaderboards page on the shipped scene against the real score server: the run's score is
// posted before the lists are fetched, the player shows in the world, country and race lists, a
// second visit fetches at once over the old lists, and a stopped server leaves the loading
// indicators and loses no race tally.

#include "flow/EffectUpScore.h"
#include "online/MessageNetwork.h"
#include "tests/social/SocialFixture.h"

namespace tb::testing {
namespace {

class LeaderboardsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(server.AddPlayer("other-1", "Ana", 900, "DE", 1), "Done");
        ASSERT_EQ(server.AddPlayer("other-2", "Bo", 50, "FR"), "Done");
    }
    // The end of a run without a new best or boxes: the game opens the page itself.
    void EndRun(float score, int coins) {
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = score;
        Modules::coinPlayer = coins;
        Modules::runEndBooked = false;
        Modules::HandleGameOver();
        ASSERT_TRUE(Shown(page->containAchievement));
    }
    static bool Up(const Handle<GameObject>& indicator) { return indicator && indicator->activeSelf(); }
    bool AllListsIn() const {
        return board->panelTopWorld && board->panelTopCountry && board->panelTopMultiplayer;
    }
};

TEST_F(LeaderboardsTest, ARunsEndPostsTheScoreThenShowsEveryListWithThePlayerAndASecondVisitFetchesAtOnce) {
    Modules::totalScore = 1200;
    Modules::winNow = 2;
    EndRun(300, 0);
    EXPECT_TRUE(Up(board->panelLoadingB) && Up(board->panelLoadingC) && Up(board->panelLoadingD));
    ASSERT_TRUE(Until([&] { return AllListsIn() && board->panelTopWorld->activeInHierarchy(); }));
    EXPECT_TRUE(board->statusPost);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Rows(board->panelTopWorld.Get()),
              (std::vector<std::string>{"1 Tess 1200", "2 Ana 900", "3 Bo 50"}));
    EXPECT_EQ(Rows(board->panelTopCountry.Get()), (std::vector<std::string>{"1 Tess 1200", "2 Ana 900"}));
    EXPECT_EQ(Rows(board->panelTopMultiplayer.Get()), (std::vector<std::string>{"1 Tess 2", "2 Ana 1"}));
    EXPECT_FALSE(Up(board->panelLoadingB) || Up(board->panelLoadingC) || Up(board->panelLoadingD));
    EXPECT_EQ(board->textHighScore->text, "300");  // the run's score, not the best

    ASSERT_TRUE(Click("ButtonGoHome"));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(page->containMainGame));
    ASSERT_EQ(server.AddPlayer("other-3", "Cy", 5000, "DE"), "Done");

    // From the menu: the old lists stay up while the new ones load, and no post is waited for.
    const GameObject* oldWorld = board->panelTopWorld.Get();
    ASSERT_TRUE(Click("TopRun"));
    ASSERT_TRUE(Shown(page->containAchievement));
    EXPECT_EQ(board->panelTopWorld.Get(), oldWorld);
    EXPECT_FALSE(Up(board->panelLoadingB) || Up(board->panelLoadingC) || Up(board->panelLoadingD));
    ASSERT_TRUE(Until([&] { return board->panelTopWorld && board->panelTopWorld.Get() != oldWorld; }));
    EXPECT_EQ(Rows(board->panelTopWorld.Get()).front(), "1 Cy 5000");
    Frames(30);
    EXPECT_EQ(board->textHighScore->text, "1200");  // from the menu: the best
}

TEST_F(LeaderboardsTest,
       AStoppedServerKeepsTheIndicatorsAndTheTalliesAndTheNextPostAfterARestartCarriesThem) {
    server.Stop();
    Modules::winNow = 1;
    Modules::loseNow = 2;
    Modules::failNow = 1;
    EndRun(100, 0);
    // Half a minute of game time with the server down: asked again and again, with growing pauses.
    for (int i = 0; i < 30 * 60; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(board->statusPost);
    EXPECT_GE(ScorePost::BackOff(), 8);
    EXPECT_TRUE(Up(board->panelLoadingB) && Up(board->panelLoadingC) && Up(board->panelLoadingD));
    EXPECT_FALSE(board->panelTopWorld || board->panelTopCountry || board->panelTopMultiplayer);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::loseNow, 2);
    EXPECT_EQ(Modules::failNow, 1);

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(Until([&] { return AllListsIn(); }, 45));
    EXPECT_EQ(Modules::winNow + Modules::loseNow + Modules::failNow, 0);
    EXPECT_EQ(Rows(board->panelTopMultiplayer.Get()), (std::vector<std::string>{"1 Ana 1", "2 Tess 1"}));
    EXPECT_EQ(ScorePost::BackOff(), 0);
}

// The named-room dialog's ranking tab shares the filler: its own post first (the tallies go out
// with it), then the race list in place of the turning label.
TEST_F(LeaderboardsTest, TheNetworkDialogsRankingTabPostsThenShowsTheRaceList) {
    Modules::totalScore = 700;
    Modules::winNow = 3;
    ASSERT_TRUE(page->networkBox);
    auto* network = page->networkBox->GetComponent<MessageNetwork>();
    ASSERT_NE(network, nullptr);
    page->networkBox->SetActive(true);
    network->CallStart();
    network->ButtonRanking();
    EXPECT_TRUE(Up(network->loadingTextB));
    EXPECT_FALSE(Up(network->contentFullB));
    ASSERT_TRUE(Until([&] { return network->panelTopMultiPlayer && Shown(network->contentFullB); }));
    EXPECT_EQ(Rows(network->panelTopMultiPlayer.Get()), (std::vector<std::string>{"1 Tess 3", "2 Ana 1"}));
    EXPECT_FALSE(Up(network->loadingTextB));
    EXPECT_EQ(Modules::winNow, 0);
}

TEST_F(LeaderboardsTest, TheTabsShowOneListAtATimeAndTheWorldListIsFetchedWhenItsTabOpens) {
    EndRun(100, 0);
    ASSERT_TRUE(Click("TabCountry"));  // the world tab is not open when the chain runs
    ASSERT_TRUE(Until([&] { return board->panelTopCountry && board->panelTopMultiplayer; }));
    Frames(30);
    EXPECT_FALSE(board->panelTopWorld);
    const struct {
        const char* tab;
        const Handle<GameObject>& shown;
    } tabs[] = {{"TabWorld", board->parentListWorld},
                {"TabMultiplayer", board->parentListMultiplayer},
                {"TabFriend", board->parentListFriend},
                {"TabCountry", board->parentListCountry}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ASSERT_TRUE(Click(t.tab));
        for (const Handle<GameObject>* c : {&board->parentListFriend, &board->parentListCountry,
                                            &board->parentListWorld, &board->parentListMultiplayer})
            EXPECT_EQ(Shown(*c), c->Get() == t.shown.Get());
    }
    EXPECT_TRUE(Until([&] { return static_cast<bool>(board->panelTopWorld); }));
    // The friends tab asks for the social network's login while the player is not logged in.
    EXPECT_TRUE(Up(board->panelFBLogin));
    EXPECT_FALSE(Up(board->panelLoadingA));
}

TEST_F(LeaderboardsTest, DoubleCoinsPaysTheRunsCoinsOncePerRunEndVisitAndNeverFromTheMenu) {
    int videos = 0;
    bool watched = true;
    PageMainGame::hooks().requestRewardBasedVideo = [&](bool, std::function<void(bool)> done) {
        ++videos;
        done(watched);
    };
    Modules::totalCoin = 1000;
    EndRun(100, 250);  // the run's coins are booked: 1250
    EXPECT_EQ(Modules::totalCoin, 1250);
    ASSERT_TRUE(Shown(board->buttonDoubleCoin));
    Frames(30);
    EXPECT_EQ(board->textHighCoin->text, "250");

    watched = false;  // a video not watched to the end pays nothing and keeps the offer
    ASSERT_TRUE(Click("ButtonDoubleCoin"));
    EXPECT_EQ(Modules::totalCoin, 1250);
    EXPECT_TRUE(board->doubleCoinsOffered());

    watched = true;
    ASSERT_TRUE(Click("ButtonDoubleCoin"));
    EXPECT_EQ(Modules::totalCoin, 1500);
    EXPECT_EQ(Saved("SaveCoin"), "1500");
    EXPECT_EQ(board->textCoin->text, "1500");
    Frames(30);
    EXPECT_EQ(board->textHighCoin->text, "500");
    EXPECT_FALSE(Shown(board->buttonDoubleCoin));
    board->CallReward(true);  // a second reward of the same visit
    EXPECT_EQ(Modules::totalCoin, 1500);
    EXPECT_EQ(videos, 2);

    ASSERT_TRUE(Click("ButtonGoHome"));
    ASSERT_TRUE(Click("TopRun"));
    EXPECT_FALSE(Shown(board->buttonDoubleCoin));
    board->CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 1500);
}

TEST_F(LeaderboardsTest, TheHeroStandsDazedAfterARunAndIdlesFromTheMenu) {
    EndRun(100, 0);
    GameObject* dazed = board->mainCharacter.Get();
    ASSERT_NE(dazed, nullptr);
    EXPECT_EQ(dazed->parent(), page->containAchievement.Get());
    EXPECT_EQ(dazed->transform().position(), board->pointShowHero);
    const HeroController* hero = Modules::listHeroUse[0]->GetComponent<HeroController>();
    ASSERT_NE(hero, nullptr);
    if (hero->modelIdelStun) {
        EXPECT_EQ(dazed->GetComponent<HeroController>(), nullptr);
    }

    ASSERT_TRUE(Click("ButtonGoHome"));
    ASSERT_TRUE(Click("TopRun"));
    Frames(1);
    GameObject* idle = board->mainCharacter.Get();
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle, dazed);
    EXPECT_NE(idle->GetComponent<HeroController>(), nullptr);
    EXPECT_EQ(page->containAchievement->GetComponentsInChildren<HeroController>(true).size(), 1u);
}

}  // namespace
}  // namespace tb::testing
