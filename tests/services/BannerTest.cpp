// The plus-number effect, the bonus-road and win/lose banners, and the swipe sensitivity.

#include "platform/animation/Animator.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

// Drives the floating plus number, the bonus-road banner, the win/lose banner and the swipe
// threshold update through Modules, then reads the results off live scene objects. SetUp builds a
// canvas holding both banners, stores them in Modules and replaces the text and font hooks, so the
// tests depend on no real translations. Time passes only when a test steps frames, which is how
// the tests about lifetimes and animations reach their end states. The banners, the coin total and
// the last message type are shared state in Modules, so the order of calls inside a test matters.
class BannerTest : public StateTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(R"({ "objects": [
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
              { "name": "Hud", "position": [30, 40, 0] },
              { "template": "panelTextEffectBonus", "name": "Bonus" },
              { "template": "panelTextEffectWinLose", "name": "WinLose" } ] } ] })")));
        Modules::panelTextEffectBonus = engine.Find("Canvas/Bonus", true);
        Modules::panelTextEffectWinLose = engine.Find("Canvas/WinLose", true);
        ASSERT_TRUE(Modules::panelTextEffectBonus && Modules::panelTextEffectWinLose);
        // The stub returns the key together with the language number, so one comparison proves
        // both that the right key was asked for and that the current language was passed. With
        // language 3, playWinTop becomes "playWinTop@3".
        Modules::hooks().text = [](const std::string& key, int language) {
            return key + "@" + std::to_string(language);
        };
        Modules::hooks().fontA = [](int language) { return "FontA" + std::to_string(language); };
        Modules::indexLanguage = 3;
    }
    // Steps whole frames of 1/60 second. Adding 0.5 before the cast rounds to the nearest frame
    // instead of cutting off: 0.25 s gives 15.5 and so 15 frames, 0.1 s gives 6.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60);
    }
    static Text* Label(GameObject* banner, int line) {
        return banner->child(1)->child(line)->GetComponent<Text>();
    }
    static Color EndColor(GameObject* banner, int line) {
        return banner->child(1)->child(line)->GetComponent<Gradient>()->EndColor;
    }
    GameObject* bonus() const { return Modules::panelTextEffectBonus.Get(); }
    GameObject* winLose() const { return Modules::panelTextEffectWinLose.Get(); }
};

TEST_F(BannerTest, ThePlusNumberFloatsInItsParentsSpaceAndGoesAfterItsTime) {
    Modules::panelEffectAddPoint = engine.Template("panelEffectAddPoint");
    GameObject* hud = engine.Find("Canvas/Hud");
    // Two numbers with different lifetimes share one parent, so the checks below can tell that
    // each keeps its own time.
    Modules::ShowPanelEffectAddPoint(3, {5, -7, 0}, hud, 0.3f);
    Modules::ShowPanelEffectAddPoint(-2, {0, 0, 0}, hud, 0.6f);
    ASSERT_EQ(hud->childCount(), 2);
    GameObject* plus = hud->child(0);
    EXPECT_EQ(plus->transform().localPosition(), (Vec3{5, -7, 0}));
    EXPECT_EQ(Modules::GetChildObject(plus, "TextXPoint")->GetComponent<Text>()->text, "+3");
    // A negative amount shows its own minus sign and gets no plus in front.
    EXPECT_EQ(Modules::GetChildObject(hud->child(1), "TextXPoint")->GetComponent<Text>()->text, "-2");

    Seconds(0.25);
    EXPECT_EQ(hud->childCount(), 2);
    // 21 frames, or 0.35 s, have now passed: beyond the first number's 0.3 s but short of the
    // second's 0.6 s. The next step brings the total to 39 frames, 0.65 s, and removes the second.
    Seconds(0.1);
    EXPECT_EQ(hud->childCount(), 1);
    Seconds(0.3);
    EXPECT_EQ(hud->childCount(), 0);

    // Neither a missing parent nor a missing template may create anything or crash; the final
    // count covers both calls.
    Modules::ShowPanelEffectAddPoint(1, {}, nullptr, 0.3f);
    Modules::panelEffectAddPoint = nullptr;
    Modules::ShowPanelEffectAddPoint(1, {}, hud, 0.3f);
    EXPECT_EQ(hud->childCount(), 0);
}

TEST_F(BannerTest, TheBonusRoadBannerTakesItsColourAndWordsFromTheType) {
    struct Case {
        int type;
        Color end;
        const char* top;
        const char* bottom;
    };
    // Types 0 and 1 have their own words and colour. Type 7 stands for a number without a case of
    // its own and must look exactly like type 2.
    const Case cases[] = {{0, {0, 1, 0, 1}, "playWinTop@3", "playWinDown@3"},
                          {1, {1, 0, 0, 1}, "playLoseTop@3", "playLoseDown@3"},
                          {2, {1, 0.59f, 0, 1}, "playBonus@3", "playRoad@3"},
                          {7, {1, 0.59f, 0, 1}, "playBonus@3", "playRoad@3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        bonus()->SetActive(false);  // a win or a loss would hold the banner otherwise
        Modules::ShowMessageBonusRoad(c.type);
        EXPECT_TRUE(bonus()->activeSelf());
        EXPECT_EQ(Modules::oldTypeMessage, c.type);
        EXPECT_EQ(Label(bonus(), 0)->text, c.top);
        EXPECT_EQ(Label(bonus(), 1)->text, c.bottom);
        EXPECT_EQ(EndColor(bonus(), 0), c.end);
        EXPECT_EQ(EndColor(bonus(), 1), c.end);
        EXPECT_EQ(Label(bonus(), 0)->font, "FontA3");
        EXPECT_EQ(Label(bonus(), 1)->font, "FontA3");
        EXPECT_EQ(bonus()->GetComponent<Animator>()->currentStateName(), "TextEffectBonusRoadRun");
    }
}

TEST_F(BannerTest, AWinOrLossStaysUpUntilItsAnimationHidesTheBanner) {
    Modules::ShowMessageBonusRoad(0);
    Seconds(1);
    // One second in, the win banner is still running, so this request must be dropped whole: both
    // the words and the remembered type stay those of type 0.
    Modules::ShowMessageBonusRoad(2);
    EXPECT_EQ(Label(bonus(), 0)->text, "playWinTop@3");
    EXPECT_EQ(Modules::oldTypeMessage, 0);

    Seconds(1.5);
    EXPECT_FALSE(bonus()->activeSelf());  // the run animation ends by hiding it
    Modules::ShowMessageBonusRoad(2);
    EXPECT_EQ(Label(bonus(), 0)->text, "playBonus@3");

    // The bonus road itself may be shown again over itself, from the start.
    Seconds(1);
    Modules::ShowMessageBonusRoad(2);
    // The second call came a full second into the run, so a normalized time near zero can only
    // mean that the animation was restarted.
    EXPECT_LT(bonus()->GetComponent<Animator>()->normalizedTime(), 0.01f);
}

TEST_F(BannerTest, TheWinLoseBannerPaysAndSavesOnlyForATitleWithABonus) {
    struct Case {
        int type;
        std::string title;
        int bonus;
        const char* shownTitle;
        Color end;
        bool paid;
    };
    // The rows build on each other. The first three each lack a title or a bonus and so pay
    // nothing, and the last relies on the win title and green colour left by the row before it.
    const Case cases[] = {
        {0, "", 50, "playYouWin@3", {0, 1, 0, 1}, false},
        {0, "WIN BONUS", 0, "playYouWin@3", {0, 1, 0, 1}, false},
        {1, "", 0, "playYouLose@3", {1, 0, 0, 1}, false},
        {0, "WIN BONUS", 50, "playYouWin@3", {0, 1, 0, 1}, true},
        {4, "FIRST WIN", 1, "playYouWin@3", {0, 1, 0, 1}, true},  // another type leaves the title as it was
    };
    int expectedCoins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.bonus));
        Modules::ShowMessageWinLose(c.type, c.title, c.bonus);
        EXPECT_TRUE(winLose()->activeSelf());
        EXPECT_EQ(Label(winLose(), 0)->text, c.shownTitle);
        EXPECT_EQ(EndColor(winLose(), 0), c.end);
        EXPECT_EQ(Label(winLose(), 0)->font, "FontA3");
        // The bonus title and the coin line are switched on or off together. As the same banner is
        // reused for each row, they must be set on every call and not just when something is paid.
        EXPECT_EQ(winLose()->child(1)->child(1)->activeSelf(), c.paid);
        EXPECT_EQ(winLose()->child(1)->child(2)->activeSelf(), c.paid);
        if (c.paid) {
            expectedCoins += c.bonus;
            EXPECT_EQ(Label(winLose(), 1)->text, c.title);
            EXPECT_EQ(Label(winLose(), 2)->text, "+" + std::to_string(c.bonus) + " playCoins@3");
            EXPECT_EQ(Label(winLose(), 2)->font, "FontA3");
        }
        // Checked for unpaid rows too, so a bonus of 50 without a title must leave the total
        // alone. The paid rows bring it to 50 and then 51.
        EXPECT_EQ(Modules::totalCoin, expectedCoins);
        EXPECT_EQ(winLose()->GetComponent<Animator>()->currentStateName(), "TextEffectWinLoseRun");
    }
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "51");  // saved at once
}

TEST_F(BannerTest, MissingBannersShowNothing) {
    Modules::panelTextEffectBonus = nullptr;
    Modules::panelTextEffectWinLose = nullptr;
    Modules::ShowMessageBonusRoad(2);
    Modules::ShowMessageWinLose(0, "WIN BONUS", 50);
    EXPECT_EQ(Modules::totalCoin, 0);
    // The type is remembered even though there was no banner to show it on, while the coins of the
    // win/lose message are not paid without its banner.
    EXPECT_EQ(Modules::oldTypeMessage, 2);
}

TEST_F(BannerTest, SensitivityMovesTheSwipeThresholds) {
    std::vector<int> offsets;
    Modules::hooks().applySwipeOffset = [&](int offset) { offsets.push_back(offset); };
    // The expected offsets equal (50 - sensitivity) / 5 rounded to the nearest whole number. For
    // example, 47 gives 0.6 and so 1, 52 gives -0.4 and so 0, and 53 gives -0.6 and so -1.
    for (int sensitivity : {0, 47, 52, 53, 60, 100}) {
        Modules::valueSensitivity = sensitivity;
        Modules::UpdateValueSensitivity();
    }
    EXPECT_EQ(offsets, (std::vector<int>{10, 1, 0, -1, -2, -10}));
    // The hook holds a reference to the local vector, so it must be cleared before the test
    // returns.
    Modules::hooks().applySwipeOffset = nullptr;
    Modules::UpdateValueSensitivity();  // no main page: nothing to change
}

}  // namespace
}  // namespace tb::testing
