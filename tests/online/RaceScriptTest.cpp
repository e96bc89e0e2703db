// Two game executables race each other through a room server on loopback, each played by its own
// script as a player would: the host waits in a room of its own, the guest joins it, both count
// down and both runs start at the host's handshake. Then two autopilots race to a result.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>

#include "platform/core/Json.h"
#include "state/SaveLoadData.h"
#include "state/SavedFormats.h"
#include "state/StartUp.h"
#include "tests/online/OnlineFixture.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb::testing {
namespace {

// A data folder whose saved online name is `name`, written as the game writes it.
void SaveOnlineName(const TempDir& dir, const std::string& name) {
    const std::string previousKey = SaveLoadData::khoaBiMat;
    {
        std::unique_ptr<PreferenceStore> store = StartUp::OpenPreferences(dir / "prefs");
        ASSERT_NE(store, nullptr);
        SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
        SaveLoadData::SaveData("NetworkNamePlay", name, true);
    }
    SaveLoadData::khoaBiMat = previousKey;
}

std::string GameCommand(const TempDir& dir, const std::string& rooms, const char* script) {
    return "cd '" + dir.str() + "' && TRUNDLEBOLT_ROOMS='" + rooms + "' TRUNDLEBOLT_ASSETS='" +
           TB_ASSETS_DIR +
           "' '" TB_BIN_DIR
           "/trundlebolt' --headless --realtime --seed 3 --prefs prefs --script '" TB_SOURCE_DIR
           "/docs/scripts/" +
           script + "' >> run.log 2>&1";
}

// The first of a run's dumps that shows the race under way (the run started, after the page's play
// animation), or null.
Json RaceDump(const TempDir& dir, int from, int to) {
    for (int t = from; t <= to; ++t) {
        Json dump = ReadJson(dir / ("online-" + std::to_string(t) + ".json"));
        if (!dump.is_object() || dump["modules"]["startViewOnline"] != true) continue;
        const Json& status = dump["modules"]["statusGame"];
        if (status == "start" || status == "play") return dump;
    }
    return nullptr;
}

TEST(RaceScriptTest, TwoGamesMeetInARoomCountDownAndStartTheRaceTogether) {
    LoopbackRooms server;
    TempDir host, guest;
    SaveOnlineName(host, "Ann");
    SaveOnlineName(guest, "Ben");
    int hostStatus = -1, guestStatus = -1;
    std::thread hostRun(
        [&] { hostStatus = std::system(GameCommand(host, server.address, "online-host.script").c_str()); });
    // The guest comes once the host waits in its room, however long each takes to load.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!ReadJson(host / "online-waiting.json").is_object() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread guestRun([&] {
        guestStatus = std::system(GameCommand(guest, server.address, "online-guest.script").c_str());
    });
    hostRun.join();
    guestRun.join();
    ASSERT_EQ(hostStatus, 0) << ReadText(host / "run.log");
    ASSERT_EQ(guestStatus, 0) << ReadText(guest / "run.log");

    const Json waiting = ReadJson(host / "online-waiting.json");
    ASSERT_TRUE(waiting.is_object());
    EXPECT_TRUE(Shows(waiting, "FindOpponentBox"));
    EXPECT_EQ(waiting["modules"]["listNamePlayer"], Json::array({"Ann"})) << "the host waits alone";

    for (const auto& [dir, name, last] : {std::tuple{&host, "host", 40}, std::tuple{&guest, "guest", 20}}) {
        SCOPED_TRACE(name);
        const Json race = RaceDump(*dir, 9, last);
        ASSERT_TRUE(race.is_object()) << "no dump shows the race\n" << ReadText(*dir / "run.log");
        EXPECT_EQ(race["modules"]["listNamePlayer"], Json::array({"Ann", "Ben"}));
        EXPECT_FALSE(Shows(race, "FindOpponentBox"));
    }
}

std::string AutopilotCommand(const TempDir& dir, const std::string& rooms, const char* skill,
                             const char* script) {
    return "cd '" + dir.str() + "' && TRUNDLEBOLT_ROOMS='" + rooms + "' TRUNDLEBOLT_ASSETS='" +
           TB_ASSETS_DIR +
           "' '" TB_BIN_DIR
           "/trundlebolt' --headless --realtime --seed 3 --prefs prefs --autoplay --autoplay-online "
           "--autoplay-runs 1 --seconds 90 --autoplay-skill " +
           skill + " --dump-state end.json --script '" TB_SOURCE_DIR "/docs/scripts/" + script +
           "' >> run.log 2>&1";
}

// Both bots go online from the menu, meet, race until one crashes and book the result with OK: one
// game ends with a win and the other with a loss, each store with its tallies and its run's coins.
TEST(RaceScriptTest, TwoAutopilotsRaceUntilOneCrashesAndEachBooksItsResult) {
    LoopbackRooms server(10000);
    TempDir host, guest;
    SaveOnlineName(host, "Ann");
    SaveOnlineName(guest, "Ben");
    int hostStatus = -1, guestStatus = -1;
    std::thread hostRun([&] {
        hostStatus =
            std::system(AutopilotCommand(host, server.address, "0.3", "race-autopilot-host.script").c_str());
    });
    // The guest comes once the host's bot waits in its room.
    auto waiting = [&] {
        for (int t = 8; t <= 40; ++t) {
            const Json dump = ReadJson(host / ("race-" + std::to_string(t) + ".json"));
            if (dump.is_object() && dump["modules"]["listNamePlayer"] == Json::array({"Ann"})) return true;
        }
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!waiting() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread guestRun([&] {
        guestStatus = std::system(
            AutopilotCommand(guest, server.address, "0.9", "race-autopilot-guest.script").c_str());
    });
    hostRun.join();
    guestRun.join();
    ASSERT_EQ(hostStatus, 0) << ReadText(host / "run.log");
    ASSERT_EQ(guestStatus, 0) << ReadText(guest / "run.log");

    int wins = 0, losses = 0;
    for (const auto& [dir, name] : {std::pair{&host, "host"}, std::pair{&guest, "guest"}}) {
        SCOPED_TRACE(name);
        const Json dump = ReadJson(*dir / "end.json");
        ASSERT_TRUE(dump.is_object()) << ReadText(*dir / "run.log");
        const Json& m = dump["modules"];
        EXPECT_EQ(dump["autoplay"]["runsPlayed"], 1) << "the race ended and the bot booked it";
        EXPECT_EQ(m["statusGame"], "menu");
        EXPECT_EQ(m["startViewOnline"], false);
        EXPECT_EQ(m["failNow"], 0) << ReadText(*dir / "run.log");
        const int won = m["winNow"].get<int>(), lost = m["loseNow"].get<int>();
        EXPECT_EQ(won + lost, 1) << "each game decides its race once";
        wins += won;
        losses += lost;
        SavedData saved(*dir / "prefs");
        ASSERT_TRUE(saved.open());
        const std::vector<int> tallies = SavedFormats::SplitNumbers(saved.Read("SaveBonusWinFirst"), 3);
        EXPECT_EQ(tallies[2], won) << "totalWin";
        EXPECT_EQ(tallies[1], 0) << "no milestone yet";
        const int coins = dump["autoplay"]["runs"][0]["coins"].get<int>();
        EXPECT_EQ(m["totalCoin"], coins) << "a fresh store holds the race's coins";
        EXPECT_EQ(saved.Read("SaveCoin"), std::to_string(coins));
        // The opponent's live view reached this game while the race ran.
        bool live = false;
        for (int t = 8; t <= 40 && !live; ++t) {
            const Json d = ReadJson(*dir / ("race-" + std::to_string(t) + ".json"));
            live =
                d.is_object() && d["modules"]["startViewOnline"] == true && d["liveView"]["framesShown"] > 0;
        }
        EXPECT_TRUE(live) << "no dump shows a frame of the opponent's run";
    }
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 1);
}

}  // namespace
}  // namespace tb::testing
