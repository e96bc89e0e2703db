// The new-best page: the best counts up, the player's hero runs in from its start point and stops
// on its mark, the model is replaced at the next opening, and a tap or the back key goes on to the
// mystery-box page or the leaderboards.

#include "flow/EffectUpScore.h"
#include "flow/PageHighScore.h"
#include "platform/ads/HouseAdView.h"
#include "platform/physics/Rigidbody.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class HighScoreTest : public DialogsTest {
protected:
    void SetUp() override { LoadWithDialogs(); }
    void Open() {
        page->containHighScore->SetActive(true);
        highScorePage->CallStart();
    }
};

TEST_F(HighScoreTest, TheHeroRunsInToItsMarkAndTheBestCountsUp) {
    Modules::totalScore = 2500;
    Open();
    GameObject* hero = highScorePage->myHero.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->parent(), page->containHighScore.Get());
    EXPECT_EQ(hero->transform().position(), highScorePage->pointBeginHero);
    const float distance = Vec3::Distance(highScorePage->pointBeginHero, highScorePage->pointShowHero);
    ASSERT_GT(distance, highScorePage->speedMove * 0.5f);
    Frames(30);  // half a second
    EXPECT_NEAR(Vec3::Distance(hero->transform().position(), highScorePage->pointBeginHero),
                highScorePage->speedMove * 0.5f, 0.1f);
    Frames(60 * 10);
    EXPECT_EQ(hero->transform().position(), highScorePage->pointShowHero);
    EXPECT_EQ(highScorePage->textHighScore->text, "2500");
    EXPECT_EQ(hero->GetComponent<Rigidbody>(), nullptr);  // a preview, not a runner

    Open();  // the next opening brings a new model
    Frames(1);
    EXPECT_NE(highScorePage->myHero.Get(), hero);
    EXPECT_EQ(page->containHighScore->GetComponentsInChildren<HeroController>(true).size(), 1u);
}

TEST_F(HighScoreTest, WithoutTheHerosTemplateNoModelIsShownAndTheTapStillGoesOn) {
    Modules::codeHeroUse = "999";
    Open();
    Frames(5);
    EXPECT_EQ(highScorePage->myHero.Get(), nullptr);
    ASSERT_TRUE(Click("TapToContinue"));
    EXPECT_FALSE(page->containHighScore->activeSelf());
    EXPECT_TRUE(page->containAchievement->activeSelf());
}

TEST_F(HighScoreTest, ATapOrTheBackKeyGoesToTheBoxesWhenThereAreAnyElseToTheLeaderboards) {
    struct Case {
        bool backKey;
        int boxes;
    };
    for (const Case c : {Case{false, 0}, Case{false, 2}, Case{true, 0}, Case{true, 1}}) {
        SCOPED_TRACE(::testing::Message() << "back key " << c.backKey << ", boxes " << c.boxes);
        page->containAchievement->SetActive(false);
        page->containOpenBox->SetActive(false);
        Modules::totalMysteryBox = c.boxes;
        Modules::nextPageOpenBox = "";
        Open();
        Frames(2);
        if (c.backKey)
            PressBack();
        else
            ASSERT_TRUE(Click("TapToContinue"));
        EXPECT_FALSE(page->containHighScore->activeSelf());
        EXPECT_EQ(page->containOpenBox->activeSelf(), c.boxes > 0);
        EXPECT_EQ(page->containAchievement->activeSelf(), c.boxes == 0);
        EXPECT_EQ(Modules::nextPageOpenBox, c.boxes > 0 ? "ShowAchievement" : "");
    }
}

// The run's end shows an interstitial over this page; the back key must not go on under it.
TEST_F(HighScoreTest, TheBackKeyUnderAFullScreenAdvertLeavesThePageAsItIs) {
    Open();
    Frames(2);
    GameObject* prototype = engine.Template("ads/HouseInterstitial");
    ASSERT_NE(prototype, nullptr);
    GameObject* advert = engine.Instantiate(*prototype, Vec3{}, Quat::Identity());
    ASSERT_TRUE(HouseAdView::FullScreenShown(engine));
    PressBack();
    EXPECT_TRUE(page->containHighScore->activeSelf()) << "the page went on under the advert";
    EXPECT_FALSE(page->containAchievement->activeSelf());
    engine.Destroy(advert);
    Frames(1);
    PressBack();
    EXPECT_FALSE(page->containHighScore->activeSelf()) << "with the advert gone, the key goes on";
}

TEST_F(HighScoreTest, TheBackKeyThatOpenedThePageDoesNotAlsoLeaveIt) {
    engine.input().QueueKey(Key::back, true);
    engine.Frame(kFrame);  // the key is down in this frame
    Open();
    highScorePage->Update();
    EXPECT_TRUE(page->containHighScore->activeSelf());
    engine.input().QueueKey(Key::back, false);
    Frames(1);
}

}  // namespace
}  // namespace tb::testing
