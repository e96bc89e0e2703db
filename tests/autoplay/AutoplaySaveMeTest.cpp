// The autopilot answering the save-me offer on a store that holds keys: after it revives, the run
// it plays on shows no screen in front, and the next offer waits the reading pause like the first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb::testing {
namespace {

constexpr double kFrom = 20, kTo = 150, kStep = 0.1;

void WriteKeys(const std::string& folder, int keys) {
    std::unique_ptr<PreferenceStore> store = StartUp::OpenPreferences(folder);
    ASSERT_TRUE(store);
    const std::string previous = SaveLoadData::khoaBiMat;
    SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    SaveLoadData::SaveData("SaveKey", std::to_string(keys), true);
    SaveLoadData::khoaBiMat = previous;
}

bool Shows(const Json& dump, const char* root) {
    for (const Json& a : dump["active"])
        if (a == root) return true;
    return false;
}

TEST(AutoplaySaveMeTest, AfterARevivalTheScreenIsNoneAndTheNextOfferWaitsItsReadingPause) {
    TempDir dir;
    WriteKeys(dir / "prefs", 5);
    {
        std::ofstream script(dir / "dumps.script");
        int n = 0;
        for (double t = kFrom; t < kTo; t += kStep) script << "at " << t << " dump d" << n++ << ".json\n";
        script << "at " << kTo << " quit\n";
    }
    const std::string command =
        "cd '" + dir.str() + "' && TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
        "' '" TB_BIN_DIR
        "/trundlebolt' --headless --prefs prefs --autoplay --autoplay-skill 0.3 --seed 2 "
        "--script dumps.script > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");

    std::vector<Json> dumps;
    for (int n = 0;; ++n) {
        std::ifstream in(dir / ("d" + std::to_string(n) + ".json"));
        if (!in) break;
        dumps.push_back(Json::parse(in, nullptr, false));
    }
    ASSERT_GT(dumps.size(), 100u);
    int revivedRunning = 0, offersAfterRevival = 0, screenShown = 0, runningFor = 0;
    double firstShownAt = -1;
    double offerSeenAt = -1;
    Json runIndex;
    bool answered = false;
    for (const Json& d : dumps) {
        const Json& bot = d["autoplay"];
        const Json& runs = bot["runs"];
        if (runs.empty() || bot["current"].is_null()) continue;
        const Json& run = runs.back();
        const bool revived = run["revivals"].get<int>() > 0;
        const bool running = revived && d["modules"]["statusGame"] == "play" &&
                             d["timeScale"].get<double>() > 0 && d["active"].size() == 1;
        // The bot looks at the screen a few times a second: a dump taken just as the run resumed
        // may come before its first look.
        runningFor = running ? runningFor + 1 : 0;
        if (runningFor >= 3) {
            ++revivedRunning;
            if (bot["screen"] != "none" && screenShown++ == 0) firstShownAt = d["time"].get<double>();
        }
        // The offer after the revival is declined; it stays in front for the reading pause (0.6 s)
        // first, measured from the first dump that shows it.
        if (run["index"] != runIndex) {
            runIndex = run["index"];
            offerSeenAt = -1;
            answered = false;
        }
        const double t = d["time"].get<double>();
        if (revived && Shows(d, "MesSaveMeBox") && offerSeenAt < 0) {
            offerSeenAt = t;
            ++offersAfterRevival;
        }
        if (offerSeenAt >= 0 && !answered && bot["lastButton"] == "PanelOutside") {
            answered = true;
            EXPECT_GE(t - offerSeenAt, 0.45) << "answered at once, at " << t;
        }
    }
    EXPECT_EQ(screenShown, 0) << "a screen in front of the running hero, first at " << firstShownAt;
    EXPECT_GT(revivedRunning, 10) << "the bot never ran on after a revival";
    EXPECT_GE(offersAfterRevival, 1) << "no second offer came";
}

}  // namespace
}  // namespace tb::testing
