/*
 * Checks that command-line parsing refuses malformed, out-of-range and conflicting options with a
 * single error line naming an option, and that well-formed values arrive in Options as typed. The
 * option tests go through Parse, which turns a list of strings into an argv and hands back the
 * parser's result along with its error text. The last test calls ReadScriptFile directly and
 * expects a folder and an absent path to give different messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/automation/Script.h"

namespace tb {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    // Must come before the pointers are collected: a later insert could move the strings and leave
    // argv dangling. With it, {"--prefs"} arrives as argc 2.
    args.insert(args.begin(), "trundlebolt");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(OptionsTest, BadValuesAreRefusedWithALineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string option;  // what the error line must name
    };
    // Values sit just past what is accepted: 4294967296 is 2^32, one above the seed that
    // GoodValuesReadAsTyped accepts. Rows that combine --replay with another option expect the
    // other one to be named, and --trace-frames alone expects --trace-state, the option it depends
    // on.
    const Case cases[] = {
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e309"}, "--seconds"},
        {{"--seconds", "1e3"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "10000001"}, "--seconds"},
        {{"--seconds", "5s"}, "--seconds"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", "+5"}, "--frames"},
        {{"--frames", " 5"}, "--frames"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--autoplay-skill", "1.5"}, "--autoplay-skill"},
        {{"--autoplay-skill", "inf"}, "--autoplay-skill"},
        {{"--autoplay-runs", "0"}, "--autoplay-runs"},
        {{"--prefs", "--headless"}, "--prefs"},
        {{"--script", "--autoplay"}, "--script"},
        {{"--prefs"}, "--prefs"},
        {{"--videos", "--headless"}, "--videos"},
        {{"--replay", "run.replay", "--autoplay"}, "--autoplay"},
        {{"--replay", "run.replay", "--script", "play.txt"}, "--script"},
        {{"--replay", "run.replay", "--record", "again.replay"}, "--record"},
        {{"--replay", "run.replay", "--seed", "3"}, "--seed"},
        {{"--replay-to-script", "run.script"}, "--replay"},
        {{"--record", "--headless"}, "--record"},
        {{"--trace-state", "t.trace", "--trace-frames", "60"}, "--trace-frames"},
        {{"--trace-state", "t.trace", "--trace-frames", "60-59"}, "--trace-frames"},
        {{"--trace-state", "t.trace", "--trace-frames", "-60"}, "--trace-frames"},
        {{"--trace-frames", "0-59"}, "--trace-state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Fresh for each case, so a message left by an earlier one cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_NE(error.find(c.option), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(OptionsTest, GoodValuesReadAsTyped) {
    std::string error;
    auto o = Parse({"--seconds", "2.5", "--frames", "600000000", "--seed", "4294967295", "--prefs", "./--odd",
                    "--autoplay-skill", "0.25", "--videos", "clips"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(*o->frames, 600000000);
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_TRUE(o->seedGiven);
    // A leading ./ lets a value contain dashes, whereas a bare --headless after --prefs is refused
    // above.
    EXPECT_EQ(o->prefsDir, "./--odd");
    EXPECT_FLOAT_EQ(*o->autoplaySkill, 0.25f);
    EXPECT_EQ(o->videosDir, "clips");

    auto traced = Parse({"--trace-state", "t.trace", "--trace-frames", "29640-29699"}, error);
    ASSERT_TRUE(traced) << error;
    EXPECT_EQ(traced->traceStateFile, "t.trace");
    EXPECT_EQ(traced->traceFrom, 29640);
    EXPECT_EQ(traced->traceTo, 29699);

    // Zero is inside the range for both options; for --seconds, -1 is already refused.
    auto zero = Parse({"--seconds", "0", "--frames", "0"}, error);
    ASSERT_TRUE(zero) << error;
    EXPECT_EQ(*zero->seconds, 0);
}

TEST(OptionsTest, AFolderIsNotAScript) {
    std::string error;
    EXPECT_FALSE(ReadScriptFile(std::filesystem::temp_directory_path().string(), error));
    EXPECT_NE(error.find("a folder"), std::string::npos) << error;
    EXPECT_FALSE(ReadScriptFile("/nonexistent/run.script", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace tb
