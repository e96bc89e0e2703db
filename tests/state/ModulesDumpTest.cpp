// The "modules" section of the state dump, as people diff it: the game executable on a fresh store
// and after scripted and autopilot runs, key by key and in order, against the dumps kept in
// tests/state/golden. A change of the model's layout shows here as a renamed, moved or changed key.
//
// When a change of the game rightly moves these values (a new field, other gameplay, another
// random generator), rewrite the files and review their diff:
//
//     TB_UPDATE_GOLDEN=1 build/bin/tests_state --gtest_filter='ModulesDump*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;
using testing::ReadText;

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// No score server answers there, whatever runs on this machine, so the dumps stay the same.
constexpr const char* kNoScores = "http://127.0.0.1:1";

struct Case {
    const char* name;  // golden/modules-<name>.json
    const char* args;
};

TEST(ModulesDump, MatchesTheKeptDumpKeyByKeyInOrder) {
    const Case cases[] = {
        // The declared defaults: nothing loaded yet (the splash moves on to the loading screen, which
        // loads the saved data, within the first frame).
        {"fresh", "--frames 0"},
        // Loaded, the main page set up, the first run under way through the tutorial.
        {"tutorial", "--seed 1 --script '" TB_SOURCE_DIR "/docs/scripts/tutorial.script'"},
        // Two whole runs: a revival, the end of a run, the reset for the next one, its end.
        {"autoplay", "--seed 3 --autoplay --autoplay-runs 2"},
    };
    const bool update = std::getenv("TB_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string command =
            "cd '" + dir.str() + "' && env -u TRUNDLEBOLT_LOCATION TRUNDLEBOLT_SCORES_ADDRESS=" + kNoScores +
            " TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
            "' '" TB_BIN_DIR "/trundlebolt' --headless --prefs prefs " + c.args +
            " --dump-state dump.json > run.log 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");
        const Json dump = ReadJson(dir / "dump.json");
        ASSERT_TRUE(dump.is_object() && dump.contains("modules")) << ReadText(dir / "run.log");
        const Json& modules = dump["modules"];

        const std::string golden =
            std::string(TB_SOURCE_DIR "/tests/state/golden/modules-") + c.name + ".json";
        if (update) {
            std::ofstream(golden, std::ios::trunc) << modules.dump(2) << "\n";
            continue;
        }
        const Json kept = ReadJson(golden);
        ASSERT_TRUE(kept.is_object()) << golden << " is missing or not a JSON object";
        EXPECT_EQ(Keys(modules), Keys(kept)) << "the keys or their order changed";
        for (const auto& [key, value] : kept.items()) {
            if (!modules.contains(key)) continue;  // reported with the keys above
            EXPECT_EQ(modules[key], value) << key;
        }
    }
    if (update) GTEST_SKIP() << "rewrote the kept dumps in tests/state/golden";
}

}  // namespace
}  // namespace tb
