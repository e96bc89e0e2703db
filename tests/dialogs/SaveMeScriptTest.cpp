// The game executable driven by its automation script on a store that holds keys: the save-me
// offer after a crash taken for one key, the run going on, the second crash's offer declined, the
// first-run bonus, the new-best page and the leaderboards, with the run's coins saved; and a fresh
// store's first crash with no keys, where "Save me" leads to the buy-keys dialog and cancelling it
// ends the run with its coins saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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

TEST(SaveMeScriptTest, ARevivalForAKeyThenADeclinedOfferEndsTheRunAtTheLeaderboardsWithItsCoinsSaved) {
    testing::TempDir dir;
    const std::string prefs = dir / "prefs";
    {
        SavedData saved(prefs);
        ASSERT_TRUE(saved.open());
        saved.Write("SaveKey", "3");
        saved.Write("SaveCoin", "100");
    }
    const std::string command = testing::ScriptRunCommand(dir.str(), "save-me.script");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");

    struct Step {
        const char* dump;
        const char* status;
        int keys;
        int revivals;
        const char* shown;  // the one dialog or end page on screen, if any
    };
    const Step steps[] = {
        {"offer", "over", 3, 0, "MesSaveMeBox"},     {"revived", "play", 2, 1, nullptr},
        {"running", "play", 2, 1, nullptr},          {"offer-again", "over", 2, 1, "MesSaveMeBox"},
        {"declined", "over", 2, 1, "BonusFirstBox"}, {"new-best", "over", 2, 1, "HighScore"},
        {"leaderboards", "over", 2, 1, nullptr},
    };
    std::map<std::string, Json> dumps;
    for (const Step& s : steps) {
        Json d = ReadJson(dir / ("save-me-" + std::string(s.dump) + ".json"));
        ASSERT_TRUE(d.is_object()) << s.dump;
        const Json& m = d["modules"];
        EXPECT_EQ(m["statusGame"], s.status) << s.dump;
        EXPECT_EQ(m["totalKey"], s.keys) << s.dump;
        EXPECT_EQ(m["timeSaveMe"], s.revivals) << s.dump;
        for (const std::string screen : {"MesSaveMeBox", "BonusFirstBox", "HighScore"}) {
            EXPECT_EQ(Shows(d, screen), s.shown && screen == s.shown) << s.dump << ": " << screen;
        }
        dumps[s.dump] = std::move(d);
    }

    // The revived hero runs on and scores.
    EXPECT_EQ(dumps["revived"]["hero"]["statusHero"], "run");
    EXPECT_GT(dumps["running"]["modules"]["scorePlayer"].get<double>(),
              dumps["revived"]["modules"]["scorePlayer"].get<double>());

    // The run's coins wait for its end; the bonus comes first, then the run's end books them.
    const Json& beforeEnd = dumps["offer-again"]["modules"];
    const int runCoins = beforeEnd["coinPlayer"].get<int>();
    EXPECT_GT(runCoins, 0);
    EXPECT_EQ(beforeEnd["totalCoin"], 100);
    EXPECT_EQ(dumps["declined"]["modules"]["totalCoin"], 100 + 5000);
    EXPECT_EQ(dumps["declined"]["modules"]["bonusFirst"], 1);
    EXPECT_EQ(dumps["declined"]["modules"]["runEndBooked"], false);
    const Json& ended = dumps["new-best"]["modules"];
    EXPECT_EQ(ended["runEndBooked"], true);
    EXPECT_EQ(ended["totalCoin"], 100 + 5000 + runCoins);
    EXPECT_DOUBLE_EQ(ended["totalScore"].get<double>(), ended["scorePlayer"].get<double>());

    const std::string log = ReadText(prefs + "/trundlebolt.log");
    EXPECT_EQ(log.find("no active button named"), std::string::npos)
        << "every click of the script pressed a button";
    EXPECT_EQ(log.find("cannot press"), std::string::npos)
        << "every click of the script pressed a button: "
        << log.substr(std::min(log.size(), log.find("cannot press")), 300);
    // The new-best page hands over to the leaderboards page, which starts.
    EXPECT_TRUE(Shows(dumps["leaderboards"], "Achievement"));
    EXPECT_EQ(log.find("PageHighScore: no PageAchievement in this scene yet"), std::string::npos);

    // What the next launch reads.
    SavedData saved(prefs);
    ASSERT_TRUE(saved.open());
    EXPECT_EQ(saved.Read("SaveCoin"), std::to_string(100 + 5000 + runCoins));
    EXPECT_EQ(saved.Read("SaveKey"), "2");
}

TEST(SaveMeScriptTest, AFreshStoresFirstCrashWithNoKeysGoesThroughTheBuyKeysDialogToTheRunsEnd) {
    testing::TempDir dir;
    const std::string prefs = dir / "prefs";
    const std::string command = testing::ScriptRunCommand(dir.str(), "buy-keys.script");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");

    struct Step {
        const char* dump;
        const char* shown;  // the dialog or end page on screen
        bool booked;        // the run's end booked its coins
        int bonusFirst;
        const char* status = "over";
    };
    const Step steps[] = {
        {"offer", "MesSaveMeBox", false, 0},     {"dialog", "MesNotEnoughKey", false, 0},
        {"declined", "BonusFirstBox", false, 1}, {"ended", "HighScore", true, 1},
        {"leaderboards", nullptr, true, 1},      {"menu", nullptr, false, 1, "menu"},
    };
    std::map<std::string, Json> dumps;
    for (const Step& s : steps) {
        Json d = ReadJson(dir / ("buy-keys-" + std::string(s.dump) + ".json"));
        ASSERT_TRUE(d.is_object()) << s.dump;
        const Json& m = d["modules"];
        EXPECT_EQ(m["statusGame"], s.status) << s.dump;
        EXPECT_EQ(m["totalKey"], 0) << s.dump;
        EXPECT_EQ(m["timeSaveMe"], 0) << s.dump;
        EXPECT_EQ(m["runEndBooked"], s.booked) << s.dump;
        EXPECT_EQ(m["bonusFirst"], s.bonusFirst) << s.dump;
        for (const std::string screen : {"MesSaveMeBox", "MesNotEnoughKey", "BonusFirstBox", "HighScore"}) {
            EXPECT_EQ(Shows(d, screen), s.shown && screen == s.shown) << s.dump << ": " << screen;
        }
        dumps[s.dump] = std::move(d);
    }
    const int runCoins = dumps["offer"]["modules"]["coinPlayer"].get<int>();
    EXPECT_GT(runCoins, 0);
    EXPECT_EQ(dumps["dialog"]["modules"]["totalCoin"], 0);
    EXPECT_EQ(dumps["declined"]["modules"]["totalCoin"], 5000);
    EXPECT_EQ(dumps["ended"]["modules"]["totalCoin"], 5000 + runCoins);
    // Back at the menu by the leaderboards' home button, with the run's coins kept.
    EXPECT_EQ(dumps["menu"]["page"]["menuShown"], true);
    EXPECT_EQ(dumps["menu"]["modules"]["totalCoin"], 5000 + runCoins);
    EXPECT_EQ(ReadText(dir / "run.log").find("cannot press"), std::string::npos);

    SavedData saved(prefs);
    ASSERT_TRUE(saved.open());
    EXPECT_EQ(saved.Read("SaveCoin"), std::to_string(5000 + runCoins));
}

}  // namespace
}  // namespace tb
