// The game executable played as a new player would: docs/scripts/settings.script opens the
// settings by the gear, changes every one of them by taps, closes, reopens and quits by the
// dialog's button; a second launch on the same data folder comes up with the same settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Json.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;
using testing::ReadText;

bool Shows(const Json& dump) {
    const Json& active = dump["active"];
    return std::find(active.begin(), active.end(), "MesSetting") != active.end();
}

std::string GameCommand(const testing::TempDir& dir, const std::string& script) {
    return "cd '" + dir.str() + "' && TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR + "' '" TB_BIN_DIR +
           "/trundlebolt' --headless --prefs prefs --script '" + script + "' >> run.log 2>&1";
}

TEST(SettingScriptTest, ANewPlayerChangesEverySettingQuitsAndFindsThemAtTheNextLaunch) {
    testing::TempDir dir;
    ASSERT_EQ(std::system(GameCommand(dir, TB_SOURCE_DIR "/docs/scripts/settings.script").c_str()), 0)
        << ReadText(dir / "run.log");

    struct Step {
        const char* dump;
        bool shown;
        int music, sounds, effects, sensitivity, competitor, curved;
        float threshold;
    };
    const Step steps[] = {
        {"settings-open.json", true, 1, 1, 0, 60, 1, 1, 48},
        {"settings-changed.json", true, 0, 0, 2, 25, 0, 0, 55},
        {"settings-closed.json", false, 0, 0, 2, 25, 0, 0, 55},
        {"settings-reopened.json", true, 0, 0, 2, 25, 0, 0, 55},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const Json dump = ReadJson(dir / s.dump);
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(Shows(dump), s.shown);
        const Json& m = dump["modules"];
        EXPECT_EQ(m["volumeBackground"], s.music);
        EXPECT_EQ(m["volumeAction"], s.sounds);
        EXPECT_EQ(m["reducedEffect"], s.effects);
        EXPECT_EQ(m["valueSensitivity"], s.sensitivity);
        EXPECT_EQ(m["countryEnemy"], s.competitor);
        EXPECT_EQ(m["curvedWorld"], s.curved);
        EXPECT_EQ(dump["page"]["swipeThreshold"], Json::array({s.threshold, s.threshold}));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "settings-never.json")) << "the quit button ended the game";

    // A headless game keeps its reminder in the data folder, for the next start to show.
    const Json reminders = ReadJson(dir / "prefs/reminders.json");
    ASSERT_TRUE(reminders.is_object());
    ASSERT_EQ(reminders["reminders"].size(), 1u);
    EXPECT_EQ(reminders["reminders"][0]["id"], 1);

    std::ofstream(dir / "again.script") << "at 7.0 tap 440 38\nat 8.0 dump again.json\nat 8.5 quit\n";
    ASSERT_EQ(std::system(GameCommand(dir, dir / "again.script").c_str()), 0) << ReadText(dir / "run.log");
    const Json again = ReadJson(dir / "again.json");
    ASSERT_TRUE(again.is_object());
    EXPECT_TRUE(Shows(again));
    for (const char* key : {"volumeBackground", "volumeAction", "countryEnemy", "curvedWorld"})
        EXPECT_EQ(again["modules"][key], 0) << key;
    EXPECT_EQ(again["modules"]["reducedEffect"], 2);
    EXPECT_EQ(again["modules"]["valueSensitivity"], 25);
}

}  // namespace
}  // namespace tb
