// The first run of a fresh install played by the game executable through its automation script:
// the tutorial's swipes, the hoverboard and the head start, after which the tutorial is over and
// stays over on the next launch.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/Json.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;

int Play(const testing::TempDir& dir, const std::string& script) {
    const std::string command = "cd '" + dir.str() + "' && TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
                                "' '" TB_BIN_DIR
                                "/trundlebolt' --headless --prefs prefs --seed 1 --script '" +
                                script + "' >> run.log 2>&1";
    return std::system(command.c_str());
}

TEST(TutorialRunTest, AFreshStoreFinishesTheTutorialWithTheBoardAndTheHeadStartAndKeepsItFinished) {
    testing::TempDir dir;
    ASSERT_EQ(Play(dir, std::string(TB_ASSETS_DIR) + "/scenes/test/Tutorial.script"), 0);

    struct Step {
        const char* dump;
        int stepGuide;
        const char* gameGuide;
        bool board;
    };
    const Step steps[] = {
        {"tutorial-swipes", 4, "YES", false},
        {"tutorial-board", 5, "YES", true},
        {"tutorial-done", 6, "NO", true},
    };
    int headStarts = -1;
    for (const Step& s : steps) {
        const Json d = ReadJson(dir / (std::string(s.dump) + ".json"));
        ASSERT_TRUE(d.is_object()) << s.dump;
        const Json& m = d["modules"];
        EXPECT_EQ(m["statusGame"], "play") << s.dump;
        EXPECT_EQ(m["stepGuide"], s.stepGuide) << s.dump;
        EXPECT_EQ(m["gameGuide"], s.gameGuide) << s.dump;
        EXPECT_EQ(m["useSkis"], s.board) << s.dump;
        if (s.stepGuide == 5) {
            EXPECT_EQ(m["allowUseHoverbike"], true);
            headStarts = m["totalHeadStart"].get<int>();
        }
        if (s.stepGuide == 6) {
            EXPECT_EQ(m["totalHeadStart"], headStarts - 1) << "the head start is spent";
        }
    }

    // The next launch reads the tutorial as done.
    std::ofstream(dir / "again.script") << "at 7.0 dump again.json\nat 7.5 quit\n";
    ASSERT_EQ(Play(dir, dir / "again.script"), 0);
    const Json again = ReadJson(dir / "again.json");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["modules"]["gameGuide"], "NO");
}

}  // namespace
}  // namespace tb
