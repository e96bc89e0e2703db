// Whole runs of the game: from the splash screen through the loading screen to a run on the real
// track with the tutorial already done, and the automation script of a fresh store's tutorial
// played by the game executable.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/automation/StateDump.h"
#include "state/StartUp.h"
#include "tests/mainpage/MainPageFixture.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;

using testing::MainPageTest;

class FullRunTest : public MainPageTest {
protected:
    // The limit is wall-clock time, not game time: each pass advances the game by 1/60 s but
    // sleeps only 200 µs, so game time can run far ahead of the clock.
    bool RunUntilScene(const std::string& name) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine.sceneName() != name && std::chrono::steady_clock::now() < deadline) {
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Compared again rather than returning true, because the loop also ends at the deadline; a
        // scene reached on the very last frame still counts.
        return engine.sceneName() == name;
    }
};

TEST_F(FullRunTest, WithTheTutorialDoneTheScoreGrowsAsTheTrackGoesBy) {
    Modules::hooks() = installedHooks;
    StartUp::Prepare(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(RunUntilScene("MainGame"));
    Frames(30);
    // Has to be set before StartRun, since the run must begin with the tutorial off for the guide
    // panel to stay hidden.
    Modules::gameGuide = "NO";
    // This test never calls Load(), which normally fills in the fixture's page pointer.
    page = PageMainGame::Current();
    ASSERT_NE(page, nullptr);
    StartRun();
    EXPECT_FALSE(Shown(page->panelGameGuide));

    float last = Modules::scorePlayer;
    for (int second = 1; second <= 5; ++second) {
        Frames(60);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        // Sixty frames are one second of game time, so the score must gain more than 10 in each
        // second, measured from the previous reading.
        EXPECT_GT(Modules::scorePlayer, last + 10) << "after " << second << " s";
        last = Modules::scorePlayer;
    }
    const Json dump = DumpState(engine);
    EXPECT_EQ(dump["page"]["hudShown"], true);
    // Five gains of more than 10 each, from a start of 0 or above, put the score past 50.
    EXPECT_GT(std::stoi(dump["page"]["score"].get<std::string>()), 50);
}

TEST(TutorialScriptTest, AFreshStoreTapsToPlayAndFollowsTheTutorialThroughItsFourSwipes) {
    testing::TempDir dir;
    // The cd comes first so that the relative names, prefs and run.log, land in the temporary
    // directory; the quotes keep paths with spaces whole.
    const std::string command = "cd '" + dir.str() + "' && TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
                                "' '" TB_BIN_DIR
                                "/trundlebolt' --headless --prefs prefs --seed 1 --script '" +
                                TB_SOURCE_DIR + "/docs/scripts/tutorial.script' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    struct Step {
        const char* dump;
        const char* status;
        // Goes up by one per completed swipe; the jump and the duck leave the lane at 0, so only
        // this tells tutorial-2, 3 and 4 apart.
        int stepGuide;
        int lane;
    };
    // Left, back to the centre, then a jump and a duck in the centre lane.
    const Step steps[] = {
        {"tutorial-menu", "menu", 0, 0}, {"tutorial-0", "play", 0, 0}, {"tutorial-1", "play", 1, -1},
        {"tutorial-2", "play", 2, 0},    {"tutorial-3", "play", 3, 0}, {"tutorial-4", "play", 4, 0},
    };
    for (const Step& s : steps) {
        const Json d = ReadJson(dir / (std::string(s.dump) + ".json"));
        ASSERT_TRUE(d.is_object()) << s.dump;
        EXPECT_EQ(d["modules"]["statusGame"], s.status) << s.dump;
        EXPECT_EQ(d["modules"]["stepGuide"], s.stepGuide) << s.dump;
        EXPECT_EQ(d["modules"]["gameGuide"], "YES") << s.dump;
        // The lane in the menu row is a filler and is not compared.
        if (std::string(s.status) == "play") {
            EXPECT_EQ(d["hero"]["numberLaneNew"], s.lane) << s.dump;
        }
    }
    EXPECT_EQ(ReadJson(dir / "tutorial-0.json")["page"]["guideShown"], true);
}

}  // namespace
}  // namespace tb
