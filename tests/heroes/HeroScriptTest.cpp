// The game executable driven by docs/scripts/heroes.script on a store holding coins: the hero page
// opened from the menu, a second hero and a second board bought by taps, and the run that follows
// played by them. With TB_TEST_SHOTS set, the script's screenshots are kept in that folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;
using testing::ReadText;
using testing::SavedData;
using testing::Shows;

// Plays the whole way in a separate process and judges it by what the process leaves behind: the
// state dumps, the log and the saved data. Nothing of the game's memory is shared with this test.
TEST(HeroScriptTest, ASecondHeroAndBoardBoughtByTapsRunTheNextRun) {
    testing::TempDir dir;
    const std::string prefs = dir / "prefs";
    {
        // The inner block closes the store before the game is started on the same folder.
        SavedData saved(prefs);
        ASSERT_TRUE(saved.open());
        saved.Write("SaveCoin", "30000");
        // Without the tutorial the run after the purchases is an ordinary one.
        saved.Write("SaveGameGuide", "NO");
    }
    const std::string command = testing::ScriptRunCommand(dir.str(), "heroes.script");
    // Waits for the game to end. Any exit code but 0 stops the test and prints the run's own
    // output, since the dumps may then be incomplete.
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");

    const Json open = ReadJson(dir / "heroes-open.json");
    const Json heroBought = ReadJson(dir / "heroes-bought.json");
    const Json boardBought = ReadJson(dir / "boards-bought.json");
    const Json running = ReadJson(dir / "running.json");
    // Checked before any field is read, so that a dump that is not a JSON object fails here with a
    // clear message.
    ASSERT_TRUE(open.is_object() && heroBought.is_object() && boardBought.is_object() && running.is_object());

    EXPECT_TRUE(Shows(open, "HeroConstruct"));
    EXPECT_EQ(open["modules"]["codeHeroUse"], "001");
    EXPECT_EQ(heroBought["modules"]["codeHeroUse"], "002");
    // Each purchase costs 10000: the starting 30000 becomes 20000 after the hero and 10000 after
    // the board.
    EXPECT_EQ(heroBought["modules"]["totalCoin"], 20000);
    EXPECT_EQ(heroBought["modules"]["listHeroUnlock"], Json::array({"001", "002"}));
    EXPECT_EQ(boardBought["modules"]["codeSkisUse"], "002");
    EXPECT_EQ(boardBought["modules"]["totalCoin"], 10000);
    EXPECT_EQ(boardBought["modules"]["listSkisUnlock"], Json::array({"001", "002"}));

    const Json& m = running["modules"];
    EXPECT_FALSE(Shows(running, "HeroConstruct"));
    EXPECT_EQ(m["statusGame"], "play");
    EXPECT_EQ(m["mainCharacter"], "MainGame/hero002(Clone)");
    EXPECT_EQ(m["useSkis"], true) << "the double tap mounted a board";
    EXPECT_EQ(running["hero"]["statusHero"], "run");

    const std::string log = ReadText(prefs + "/trundlebolt.log");
    // A click that finds no button to press leaves one of these messages in the log, so their
    // absence shows that the script still fits the page.
    EXPECT_EQ(log.find("no active button named"), std::string::npos) << "every click pressed a button";
    EXPECT_EQ(log.find("cannot press"), std::string::npos) << "every click pressed a button";

    // Opened again after the process has ended, to see that both choices were stored and not just
    // held during the run.
    SavedData saved(prefs);
    ASSERT_TRUE(saved.open());
    EXPECT_EQ(saved.Read("SaveBodyHero"), "002");
    EXPECT_EQ(saved.Read("SaveSkisHero"), "002");

    if (const char* keep = std::getenv("TB_TEST_SHOTS")) {
        for (const char* shot :
             {"heroes-open.png", "heroes-bought.png", "boards-bought.png", "running.png"}) {
            // The error is collected and not checked, so a folder that cannot be written to does
            // not fail the test.
            std::error_code error;
            std::filesystem::copy_file(dir / shot, std::filesystem::path(keep) / shot,
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
    }
}

}  // namespace
}  // namespace tb
