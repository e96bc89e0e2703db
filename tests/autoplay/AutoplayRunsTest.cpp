// The autopilot playing the game executable from fresh stores: how long its first runs last, that a
// seed replays the same runs, that it goes on run after run and that skill matters.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "tests/prefs/TempDir.h"
#include "tests/social/ScoresProcess.h"

namespace tb::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kFreshStores = 6;  // the sanitizer build plays fewer; the release build all twenty
#else
constexpr int kFreshStores = 20;
#endif

// What one finished game process leaves behind. exitCode stays -1 when the process did not exit
// normally, and dump stays null when no out.json was written.
struct Played {
    int exitCode = -1;
    Json dump;
    std::string log;
};

// One real score server for the games of this process, as players share one.
const std::string& ScoresAddress() {
    // Created once, on first use, and kept until the process exits. Statics are destroyed in
    // reverse order, so the server goes before the folder it was started with. The address is
    // empty if the server did not start.
    static TempDir folder;
    static ScoresProcess server;
    static const std::string address = server.Start(folder.str()) ? server.address() : "";
    return address;
}

// One headless autoplay process in a fresh folder of its own (a fresh store).
Played Play(const std::string& arguments) {
    TempDir dir;
    // The cd makes the relative prefs, out.json and run.log land in this game's own folder. The
    // variables are set for this one command, so games started from several threads do not touch
    // the environment of the test process.
    const std::string command = "cd '" + dir.str() + "' && TRUNDLEBOLT_SCORES_ADDRESS='" + ScoresAddress() +
                                "' TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
                                "' '" TB_BIN_DIR "/trundlebolt' --headless --prefs prefs --autoplay " +
                                arguments + " --dump-state out.json > run.log 2>&1";
    Played p;
    const int status = std::system(command.c_str());
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "out.json");
    // Parsing with exceptions off turns malformed JSON into a discarded value instead of throwing.
    if (in) p.dump = Json::parse(in, nullptr, false);
    // The log comes from the file under prefs, not from run.log, which holds the redirected
    // console output.
    std::ifstream log(dir / "prefs/trundlebolt.log");
    std::stringstream text;
    text << log.rdbuf();
    p.log = text.str();
    return p;
}

// Several at once: each process is single-threaded.
std::vector<Played> PlayAll(const std::vector<std::string>& arguments) {
    // Also starts the shared server on the calling thread before the workers need it. A failure is
    // recorded but the games still run.
    EXPECT_NE(ScoresAddress(), "") << "no score server";
    std::vector<std::future<Played>> running;
    // launch::async gives each game its own thread straight away, and each call gets its own copy
    // of the string. Collecting the futures in launch order keeps out[i] matched to arguments[i].
    for (const std::string& a : arguments) running.push_back(std::async(std::launch::async, Play, a));
    std::vector<Played> out;
    for (auto& r : running) out.push_back(r.get());
    return out;
}

// Counts occurrences of the marker text. Moving on by one character is enough, since the marker
// cannot overlap itself.
int ErrorLines(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("error: "); at != std::string::npos; at = log.find("error: ", at + 1)) ++n;
    return n;
}

// Adds up the crashes of every kind in the totals. The keys must exist, because reading a const
// Json cannot add a missing one.
int CrashCount(const Json& autoplay) {
    int n = 0;
    for (const auto& [kind, count] : autoplay["totals"]["crashes"].items()) n += count.get<int>();
    return n;
}

TEST(AutoplayRunsTest, FromFreshStoresMostFirstRunsOutlastTheirFirstMinuteWithTheTutorialDone) {
    std::vector<std::string> arguments;
    for (int seed = 1; seed <= kFreshStores; ++seed)
        arguments.push_back("--seed " + std::to_string(seed) + " --seconds 80");
    const std::vector<Played> runs = PlayAll(arguments);

    int outlasted = 0;
    for (int i = 0; i < kFreshStores; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        const Played& p = runs[static_cast<size_t>(i)];
        ASSERT_EQ(p.exitCode, 0) << p.log;
        const Json& bot = p.dump["autoplay"];
        ASSERT_TRUE(bot.is_object());
        ASSERT_FALSE(bot["runs"].empty()) << "no run started";
        const Json& first = bot["runs"][0];
        const double started = first["startedAt"].get<double>();
        // With 80 s played, the first run has to start within about 20 s; otherwise a run that
        // looks unfinished might not have been given its minute.
        ASSERT_LE(started + 60, p.dump["time"].get<double>()) << "the run was not watched for a whole minute";
        // The tutorial is part of the first run and done well within its minute.
        ASSERT_FALSE(bot["tutorialFinishedAt"].is_null());
        EXPECT_LT(bot["tutorialFinishedAt"].get<double>(), started + 60);
        EXPECT_EQ(p.dump["modules"]["gameGuide"], "NO");
        // A null endedAt means the run was still going when the game stopped, which after the
        // check above means it lasted at least a minute.
        if (first["endedAt"].is_null() || first["endedAt"].get<double>() >= started + 60) ++outlasted;
        EXPECT_EQ(ErrorLines(p.log), 0) << p.log;
    }
    // At least half must last: 10 of 20 stores, or 3 of 6 in the sanitizer build.
    EXPECT_GE(outlasted * 2, kFreshStores)
        << outlasted << " of " << kFreshStores << " first runs lasted a minute";
}

TEST(AutoplayRunsTest, OneSeedPlaysTheSameRunsAndAnotherSeedOthers) {
    const std::vector<Played> runs =
        PlayAll({"--seed 4 --autoplay-skill 0.5 --seconds 120", "--seed 4 --autoplay-skill 0.5 --seconds 120",
                 "--seed 5 --autoplay-skill 0.5 --seconds 120"});
    for (const Played& p : runs) ASSERT_EQ(p.exitCode, 0) << p.log;
    // The first two games share a command line and differ in their folder, so the whole autoplay
    // section must match. For another seed just the run list is compared, so a difference
    // elsewhere in the section cannot satisfy the check.
    EXPECT_EQ(runs[0].dump["autoplay"], runs[1].dump["autoplay"]);
    EXPECT_NE(runs[0].dump["autoplay"]["runs"], runs[2].dump["autoplay"]["runs"]);
}

TEST(AutoplayRunsTest, RunsFollowOneAnotherAndLowSkillCrashesMoreThanFullSkill) {
    std::vector<std::string> arguments;
    // Skill 0 and skill 1 alternate for each seed, so even positions in runs are the weak bot and
    // odd ones the strong.
    for (int seed = 1; seed <= 3; ++seed) {
        arguments.push_back("--seed " + std::to_string(seed) + " --autoplay-skill 0 --seconds 240");
        arguments.push_back("--seed " + std::to_string(seed) + " --autoplay-skill 1 --seconds 240");
    }
    const std::vector<Played> runs = PlayAll(arguments);
    int weak = 0, strong = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(arguments[i]);
        const Played& p = runs[i];
        ASSERT_EQ(p.exitCode, 0) << p.log;
        EXPECT_EQ(ErrorLines(p.log), 0) << p.log;
        const Json& bot = p.dump["autoplay"];
        (i % 2 == 0 ? weak : strong) += CrashCount(bot);
        if (i % 2 != 0) continue;
        // The weak bot ends runs; each ended run crashed, was booked, and the next began after it.
        ASSERT_GE(bot["runsPlayed"].get<int>(), 2);
        const Json& list = bot["runs"];
        int crashes = 0, revivals = 0;
        double distance = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            // Summed before the check for an unfinished run, because the totals compared below
            // include the run still in progress.
            crashes += static_cast<int>(list[r]["crashes"].size());
            revivals += list[r]["revivals"].get<int>();
            distance += list[r]["distance"].get<double>();
            EXPECT_LE(list[r]["revivals"].get<int>(), 1) << "at most one revival a run";
            if (list[r]["endedAt"].is_null()) continue;
            EXPECT_GE(list[r]["crashes"].size(), 1u);
            EXPECT_GT(list[r]["endedAt"].get<double>(), list[r]["startedAt"].get<double>());
            if (r + 1 < list.size()) {
                EXPECT_GT(list[r + 1]["startedAt"].get<double>(), list[r]["endedAt"].get<double>());
            }
        }
        EXPECT_EQ(crashes, CrashCount(bot));
        EXPECT_EQ(revivals, bot["totals"]["revivals"].get<int>());
        // The tolerance grows with the distance and has a small floor for totals near zero: at
        // 5000 it is about 0.005.
        EXPECT_NEAR(distance, bot["totals"]["distance"].get<double>(), 1e-6 * distance + 1e-6);
        // Every started run must be in the list, the unfinished one included.
        EXPECT_EQ(bot["runsStarted"].get<int>(), static_cast<int>(list.size()));
    }
    // Compares sums over all three seeds, so a single seed may go the other way.
    EXPECT_GT(weak, strong);
}

TEST(AutoplayRunsTest, ASkillOutsideZeroToOneIsRefusedBeforeTheGameStarts) {
    for (const char* skill : {"1.5", "-0.1", "high", ""}) {
        SCOPED_TRACE(skill);
        // The quotes keep the empty value as an argument of its own; without them --seconds would
        // be taken as the skill.
        const Played p = Play(std::string("--autoplay-skill '") + skill + "' --seconds 1");
        // Distinct from the 1 that a game stopped by a broken scene returns.
        EXPECT_EQ(p.exitCode, 2);
    }
}

}  // namespace
}  // namespace tb::testing
