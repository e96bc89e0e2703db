// The game executable against the score server executable, both as they ship: the day's mission
// fetched and taken at the menu, cancelled, fetched and applied again through its dialog, its item
// picked up in the run that follows, the reward shown and the coins saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"
#include "tests/prefs/TempDir.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;
using testing::SavedData;

namespace fs = std::filesystem;

// The shipped assets with only the deployment settings changed: the score server's address.
void AssetsFor(const std::string& folder, int port) {
    // The settings folder is made for real while its siblings are linked. Linked too, it would be
    // the shipped folder itself, and the files written into it below would land there.
    fs::create_directories(folder + "/settings");
    for (const auto& entry : fs::directory_iterator(TB_ASSETS_DIR)) {
        if (entry.path().filename() != "settings")
            fs::create_directory_symlink(entry.path(), folder + "/" + entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(std::string(TB_ASSETS_DIR) + "/settings")) {
        // Deployment.json is left out of the links because the stream below would write through a
        // link into the shipped file.
        if (entry.path().filename() != "Deployment.json")
            fs::create_symlink(entry.path(), folder + "/settings/" + entry.path().filename().string());
    }
    const std::string deployment =
        testing::ReadFile(std::string(TB_ASSETS_DIR) + "/settings/Deployment.json");
    std::ofstream(folder + "/settings/Deployment.json") << std::regex_replace(
        deployment, std::regex("127\\.0\\.0\\.1:8765"), "127.0.0.1:" + std::to_string(port));
}

TEST(MissionsScriptTest, TheDaysMissionIsTakenCollectedAndPaidWithItsCoinsSaved) {
    testing::TempDir dir;
    const std::string mission = "20270102;script;0;1;0;500";
    std::ofstream(dir / "goals.txt") << "default mission " << mission
                                     << "\ndefault challenge 0;script;BOLT;1;1,3\n";
    // The port is picked before anything starts because the server's command line and the game's
    // deployment settings must carry the same number.
    const int port = testing::FreePort();
    const pid_t server = testing::Spawn(
        {TB_BIN_DIR "/trundlebolt-scores", "--listen", "127.0.0.1:" + std::to_string(port), "--db",
         "sqlite:" + (dir / "scores.db"), "--goals-file", dir / "goals.txt", "--log", dir / "server.log"});
    // This stands before the guard below, so kill never gets a pid of zero or less, which would
    // signal a whole group of processes.
    ASSERT_GT(server, 0);
    // Stops and reaps the server however the test ends, early returns from ASSERT included.
    // Declared after dir, it is destroyed first, so the server is gone before dir's own destructor
    // runs.
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } stop{server};
    AssetsFor(dir / "assets", port);

    const std::string prefs = dir / "prefs";
    {
        // The inner block ends this object before the game starts on the same folder. The 100
        // coins are the base for the total checked at the end.
        SavedData saved(prefs);
        ASSERT_TRUE(saved.open());
        saved.Write("SaveGameGuide", "NO");
        saved.Write("SaveCoin", "100");
    }
    // Runs one script from inside the temporary folder, so the relative assets, prefs and log
    // paths all resolve there. The log is appended to, which keeps the output of both runs for the
    // failure messages.
    const auto play = [&](const char* script) {
        const std::string command =
            "cd '" + dir.str() +
            "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" TB_BIN_DIR
            "/trundlebolt' --headless --assets assets --prefs prefs --seed 2 --script '" TB_SOURCE_DIR
            "/docs/scripts/" +
            std::string(script) + "' >> run.log 2>&1";
        return std::system(command.c_str());
    };
    // Both processes use the same prefs folder, so the second starts from what the first saved. A
    // failed run ends the test, as its dumps would mean nothing.
    ASSERT_EQ(play("missions-take.script"), 0) << testing::ReadFile(dir / "run.log");
    ASSERT_EQ(play("missions-run.script"), 0) << testing::ReadFile(dir / "run.log");

    const auto modules = [&](const char* dump) {
        Json j = ReadJson(dir / dump);
        EXPECT_TRUE(j.is_object()) << dump;
        // A dump that cannot be used gives an empty object, so the lookups below fall back to "?"
        // or -1. No check expects either value, so each one fails with its own message.
        return j.is_object() ? j["modules"] : Json::object();
    };
    struct Step {
        const char* dump;
        const char* use;
        const char* fetched;
    };
    // The offered row is the state after the cancel: the mission is still there as fetched, but
    // none is in use.
    for (const Step& s : {Step{"missions-menu.json", mission.c_str(), mission.c_str()},
                          Step{"missions-active.json", mission.c_str(), mission.c_str()},
                          Step{"missions-offered.json", "", mission.c_str()},
                          Step{"missions-applied.json", mission.c_str(), mission.c_str()}}) {
        SCOPED_TRACE(s.dump);
        const Json m = modules(s.dump);
        EXPECT_EQ(m.value("dataMissionsUse", "?"), s.use);
        EXPECT_EQ(m.value("dataMissionsNew", "?"), s.fetched);
    }
    const Json running = modules("missions-running.json");
    EXPECT_EQ(running.value("totalItemMissions", -1), 1);
    EXPECT_EQ(running.value("runItemMissions", -1), 0);

    const Json paid = modules("missions-paid.json");
    EXPECT_EQ(paid.value("dataMissionsUse", "?"), "");
    EXPECT_EQ(paid.value("dataMissionsOld", "?"), mission);
    // 600 is the 100 coins saved at the start plus the 500 that ends the mission string.
    EXPECT_EQ(paid.value("totalCoin", -1), 600);
    for (const char* picture :
         {"missions-active.png", "challenge-active.png", "missions-hud.png", "missions-paid.png"})
        EXPECT_TRUE(fs::exists(dir / picture)) << picture;

    // The dump showed the game's memory; this reads the same results back from the prefs folder.
    SavedData saved(prefs);
    EXPECT_EQ(saved.Read("SaveCoin"), "600");
    EXPECT_EQ(saved.Read("SaveDataMissions"), "");
    EXPECT_EQ(saved.Read("SaveDataMissionsOld"), mission);
    // TB_KEEP_PICTURES=FOLDER keeps the run's pictures and dumps to look at.
    if (const char* keep = std::getenv("TB_KEEP_PICTURES")) {
        // Failed EXPECT checks still get here, failed ASSERT checks do not. Just the pictures,
        // dumps and logs at the top of the folder are copied, and the target folder must exist
        // already, or copy_file throws.
        for (const auto& entry : fs::directory_iterator(dir.str())) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".json" || ext == ".log")
                fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace
}  // namespace tb
