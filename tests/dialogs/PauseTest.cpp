// The pause dialog over a scrolling run: game time, physics, the score and delayed calls stand
// still while it shows and during the 3, 2, 1 count-down on real time; the time scale comes back
// at the count's end; home books the run's best score and coins and goes to the menu without the
// end-of-run pages.

#include "flow/MessagePauseGame.h"
#include "flow/UpdateCountTime.h"
#include "platform/time/Time.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb {

// Counts the delayed calls that reach it.
class DialogsDelayedProbe : public Component {
public:
    int calls = 0;
    void Ping() { ++calls; }
    static void Describe(TypeDescriber<DialogsDelayedProbe>& d) {
        // Invoke takes the method by this name, so the string here and the one the test passes
        // must match.
        d.Operation("Ping", &DialogsDelayedProbe::Ping);
    }
};
TB_COMPONENT(DialogsDelayedProbe)

namespace testing {
namespace {

class PauseTest : public DialogsTest {
protected:
    void SetUp() override {
        LoadWithDialogs(true);
        // A fatal failure inside a helper only returns from that helper, so each loading step is
        // checked before the next relies on it.
        if (HasFatalFailure()) return;
        Modules::gameGuide = "NO";  // the tutorial run scores nothing
        StartRun();
        if (HasFatalFailure()) return;
        // One second of running, so that a pause has a score and a moving hero to hold still.
        Frames(60);
    }
    GameObject* PauseBox() const { return page->mesPauseGame.Get(); }
    GameObject* CountBox() const { return page->mesCountTime.Get(); }
    int Digits() const {
        return static_cast<int>(CountBox()->GetComponentsInChildren<UpdateCountTime>(true).size());
    }
};

TEST_F(PauseTest, PauseFreezesTheRunAndTheCountDownGivesTheTimeBackAfterThreeTwoOne) {
    enum class Resume { button, backKey };
    for (const Resume how : {Resume::button, Resume::backKey}) {
        SCOPED_TRACE(how == Resume::button ? "resume button" : "back key");
        auto* probe = engine.CreateObject("Probe")->AddComponent<DialogsDelayedProbe>();
        // Due after 0.5 s, but the pause comes about 0.05 s later, so the call is still pending
        // when time stops.
        probe->Invoke("Ping", 0.5f);
        Hero()->MoveUp(false);
        Frames(3);  // in the air
        if (how == Resume::button)
            ASSERT_TRUE(Click("Pause"));
        else
            PressBack();
        ASSERT_TRUE(PauseBox()->activeSelf());
        ASSERT_EQ(Time::timeScale(), 0);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);

        const float score = Modules::scorePlayer;
        const Vec3 hero = Hero()->transform().position();
        const double fixedTime = engine.time.fixedTime;
        // Two seconds of real time, well past the moment the pending call would have come on a
        // running clock.
        Frames(120);
        EXPECT_TRUE(PauseBox()->activeSelf());
        EXPECT_TRUE(PauseBox()->GetComponent<Animator>()->IsInState("Shown"));  // it opened on real time

        if (how == Resume::button)
            ASSERT_TRUE(Click("ButtonResume"));
        else
            PressBack();
        // A text is added only when it differs from the last one, so a digit that stays up for
        // many frames gives one entry.
        std::vector<std::string> shown;
        int frames = 0;
        // The 600 limit ends the loop after about ten seconds if the time scale never returns. The
        // counter is not raised once the scale is back, so it then holds the number of frames
        // waited.
        while (Time::timeScale() == 0 && frames++ < 600) {
            for (UpdateCountTime* digit : CountBox()->GetComponentsInChildren<UpdateCountTime>(true)) {
                const std::string& text = digit->myText->text;
                if (shown.empty() || shown.back() != text) shown.push_back(text);
            }
            EXPECT_LE(Digits(), 1);
            // A restart while the 3 is still up would add nothing to the list, as equal neighbours
            // merge; the check for at most one digit and the length measured below cover that
            // case.
            if (how == Resume::backKey && frames == 30) PressBack();  // no second count-down
            EXPECT_FLOAT_EQ(Modules::scorePlayer, score);
            EXPECT_EQ(Hero()->transform().position(), hero);
            EXPECT_EQ(engine.time.fixedTime, fixedTime);
            EXPECT_EQ(probe->calls, 0);
            Frames(1);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
        // Accepts roughly 168 to 180 frames.
        EXPECT_NEAR(frames / 60.0, 2.9, 0.1);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(PauseBox()->activeSelf());
        EXPECT_FALSE(CountBox()->activeSelf());

        Frames(60);
        // The rest of the delay, about 0.45 s, runs out within this second, and the call comes
        // exactly once.
        EXPECT_EQ(probe->calls, 1);
        EXPECT_GT(Modules::scorePlayer, score);
        EXPECT_NE(Hero()->transform().position().y, hero.y);
        // The second pass uses the same run, so it gets a new probe and the hero has another
        // second before the next jump.
        engine.Destroy(probe->gameObject());
        Frames(60);
    }
}

TEST_F(PauseTest, HomeBooksTheBestScoreAndTheCoinsWithoutTheEndPages) {
    struct Case {
        float score, best, bestAfter;
    };
    // 900 beats the best of 500 and replaces it; 300 does not, and 500 stays.
    for (const Case c : {Case{900, 500, 900}, Case{300, 500, 500}}) {
        SCOPED_TRACE(c.score);
        // SetUp has already started the first case's run; going home ended it, so the second case
        // needs its own.
        if (Modules::statusGame == StatusGame::menu) StartRun();
        ASSERT_TRUE(Click("Pause"));
        // Set while the game is paused, so the run adds nothing to these values before the home
        // button reads them.
        Modules::scorePlayer = c.score;
        Modules::totalScore = c.best;
        Modules::coinPlayer = 42;
        // Read anew in each case, because the first one leaves its 42 coins in the total.
        const int coins = Modules::totalCoin;
        Frames(30);
        ASSERT_TRUE(Click("ButtonHome"));
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Modules::totalScore, c.bestAfter);
        EXPECT_EQ(Modules::totalCoin, coins + 42);
        EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins + 42));
        // Without a new best, the 500 was set only in memory, so the store is not compared with
        // it.
        if (c.score > c.best) {
            EXPECT_EQ(Saved("SaveScore"), "900");
        }
        EXPECT_EQ(Modules::statusGame, StatusGame::menu);
        EXPECT_FALSE(PauseBox()->activeSelf());
        EXPECT_FALSE(Modules::runEndBooked);
        EXPECT_FALSE(page->containHighScore->activeSelf());
        EXPECT_FALSE(page->containAchievement->activeSelf());
        EXPECT_TRUE(page->containMainGame->activeSelf());
        Frames(30);
    }
}

}  // namespace
}  // namespace testing
}  // namespace tb
