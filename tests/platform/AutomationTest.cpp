/*
 * Tests scripted input and state dumps at two levels. In-process tests parse script text, play it
 * through a ScriptPlayer added to the engine, and inspect the JSON of a dump. The runner tests
 * start the built executable through the shell and judge it by its exit code and the files it
 * writes. They need that binary in TB_BIN_DIR, and work in a temporary directory named after the
 * process id, so that parallel runs do not share files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation/Script.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/automation/StateDump.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

TEST(ScriptTest, BadLinesAreReportedWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 1 jump", "t.txt:1: unknown command 'jump'"},
        {"# comment\n\nat x tap 1 2", "t.txt:3: bad time 'x' (seconds, 0 or more)"},
        {"at 0 tap 1", "t.txt:1: expected 'tap X Y'"},
        {"at 0 tap 1 two", "t.txt:1: bad number 'two' in 'tap X Y'"},
        {"at 0 swipe sideways", "t.txt:1: swipe direction must be left, right, up or down, not 'sideways'"},
        {"at 0 key F1", "t.txt:1: unknown key 'F1' (back, left, right, up, down, space, enter or a letter)"},
        {"tap 1 2", "t.txt:1: expected 'at T COMMAND', got 'tap'"},
        {"at -1 quit", "t.txt:1: bad time '-1' (seconds, 0 or more)"},
    };
    for (auto [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(text, "t.txt", error)) << text;
        EXPECT_EQ(error, message);
    }
}

// The sort must be stable: key and dump both run at 1 and keep their order in the text, while drag
// moves from the last line to the front. The second line ends in \r\n, which must parse like \n.
// Each command keeps its source line, so dump still says 3 after sorting.
TEST(ScriptTest, CommandsAreSortedByTimeKeepingLineOrder) {
    std::string error;
    auto s =
        ParseScript("at 2 quit\nat 1 key left\r\nat 1 dump a.json\nat 0.5 drag 0 0 10 10 0.2\n", "s", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 4u);
    EXPECT_EQ(s->commands[0].verb, "drag");
    EXPECT_EQ(s->commands[1].verb, "key");
    EXPECT_EQ(s->commands[2].verb, "dump");
    EXPECT_EQ(s->commands[3].verb, "quit");
    EXPECT_EQ(s->commands[2].line, 3);
}

TEST_F(EngineTest, ScriptedSwipeArrivesAsOneTouchMovingAcrossTheScreen) {
    std::string error;
    auto s = ParseScript("at 0.1 swipe left\nat 0.5 key back\n", "s", error);
    ASSERT_TRUE(s);
    engine.AddSystem(std::make_unique<ScriptPlayer>(engine, std::move(*s), ScriptPlayer::Actions{}));
    std::vector<TouchPhase> phases;
    float firstX = -1, lastX = -1;
    bool sawBack = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (const Touch& t : engine.input().touches()) {
            // Repeated phases are folded into one, so the many frames of moving count once. A
            // second touch would add another began and fail the comparison below.
            if (phases.empty() || phases.back() != t.phase) phases.push_back(t.phase);
            if (firstX < 0) firstX = t.position.x;
            lastX = t.position.x;
        }
        // A pressed action shows as down for a single frame, so it has to be sampled on each one.
        sawBack = sawBack || engine.input().GetActionDown(InputAction::back);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::began, TouchPhase::moved, TouchPhase::ended}));
    EXPECT_FLOAT_EQ(firstX, 240);
    // The last position seen is that of the ended touch, so the swipe must cover its full distance
    // before it lifts.
    EXPECT_FLOAT_EQ(lastX, 240 - ScriptPlayer::kSwipeDistance);
    EXPECT_TRUE(sawBack);
}

TEST_F(EngineTest, StateDumpNamesActivePagesAndDialogsAndAddsSections) {
    LoadScene(R"({"objects": [{"name": "Root", "components": [{"type": "HookProbe"}]}]})");
    // The section appears in the dump under its own name, filled with what the callback returns.
    engine.AddDumpSection("extra", [] { return Json{{"n", 1}}; });
    Frames(3);
    Json d = DumpState(engine);
    EXPECT_EQ(d["scene"], "Test");
    EXPECT_EQ(d["frame"], 3);
    EXPECT_TRUE(d["active"].is_array());
    EXPECT_EQ(d["extra"]["n"], 1);
    Json o = DumpObject(*engine.Find("Root"), false);
    EXPECT_EQ(o["components"]["HookProbe"]["label"], "x");
}

// A file that cannot be opened reads as an empty string, so a search for text in it fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// The real executable, as bots and bug reports run it.
TEST(HeadlessRunnerTest, RunsForTenSecondsAndWritesValidJson) {
    auto dir = std::filesystem::temp_directory_path() / ("tb-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string out = (dir / "out.json").string();
    std::string cmd = std::string(TB_BIN_DIR) + "/trundlebolt --headless --seconds 10 --prefs " +
                      dir.string() + " --dump-state " + out + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Json d = Json::parse(ReadFile(out));
    // Headless frames have a fixed length: 10 seconds at 60 frames each give exactly 600, however
    // fast the machine is.
    EXPECT_EQ(d["frame"], 600);
    EXPECT_TRUE(d.contains("scene"));
    // Nothing is drawn headless; the frames' work is still timed.
    const Json& render = d["render"];
    EXPECT_EQ(render["drawn"], false);
    EXPECT_EQ(render["drawCalls"], 0);
    EXPECT_EQ(render["frameTimeMs"]["frames"], 600);
    EXPECT_GT(render["frameTimeMs"]["median"].get<double>(), 0);
    EXPECT_GE(render["frameTimeMs"]["p95"].get<double>(), render["frameTimeMs"]["median"].get<double>());

    std::ofstream(dir / "bad.txt") << "at 0 tap 1 2\nat 1 hop\n";
    std::string bad = std::string(TB_BIN_DIR) + "/trundlebolt --headless --prefs " + dir.string() +
                      " --script " + (dir / "bad.txt").string() + " 2>" + (dir / "err.txt").string();
    EXPECT_NE(std::system(bad.c_str()), 0);
    // Searched for rather than compared, since the message carries the full path and other output
    // may surround it.
    EXPECT_NE(ReadFile((dir / "err.txt").string()).find("bad.txt:2: unknown command 'hop'"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRunnerTest, AWindowWithStatsCountsWhatItDrawsAndLogsTheStartUp) {
    auto dir = std::filesystem::temp_directory_path() / ("tb-stats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "out.json").string(), log = (dir / "log.txt").string();
    // The variables apply to this command alone and let SDL open a window and audio without a
    // display or sound device.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(TB_BIN_DIR) +
                            "/trundlebolt --stats --seconds 8 --prefs " + dir.string() + " --log " + log +
                            " --dump-state " + out + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Json d = Json::parse(ReadFile(out));
    EXPECT_EQ(d["scene"], "MainGame");
    const Json& render = d["render"];
    EXPECT_EQ(render["drawn"], true);
    EXPECT_GT(render["drawCalls"].get<int>(), 10);
    EXPECT_GT(render["triangles"].get<int>(), 1000);
    // With a window the frame count depends on the machine, so only lower bounds are checked, not
    // an exact number as in the headless run.
    EXPECT_GT(render["frameTimeMs"]["frames"].get<int>(), 100);
    EXPECT_GT(render["frameTimeMs"]["median"].get<double>(), 0);
    EXPECT_NE(ReadFile(log).find("start-up: the menu is interactive"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tb::testing
