// The synthesiser as the build runs it: deterministic output, and parameter files with mistakes
// stop with a message that names the mistake instead of writing a wrong clip.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/assets/Seam.h"
#include "tests/assets/WavReader.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Drives the tb_sfx program through the shell, as a separate process, and judges it by its exit
// status, its messages and the file it leaves. Each test writes its parameters into the fixture's
// scratch directory, calls Run, and then reads the result with Slurp for raw bytes or ReadWav for
// samples. Slurp gives an empty string for a file that cannot be opened, so a test that compares
// contents has to rule out emptiness itself.
std::string Slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives each test an empty scratch directory of its own and removes it with everything in it
// afterwards.
class SoundToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes that run at the same time, the test name
        // separates tests within one process.
        dir_ = fs::temp_directory_path() / ("tb_sfx_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool; returns its exit status and leaves its messages in `output`.
    int Run(const std::string& arguments, std::string& output) {
        const fs::path log = dir_ / "log.txt";
        // The redirections must stay in this order: stdout goes to the log first, then stderr
        // follows it there. The arguments reach the shell unquoted, so a path with a space would
        // be split in two.
        const std::string command =
            std::string(TB_BIN_DIR) + "/tb_sfx " + arguments + " > " + log.string() + " 2>&1";
        const int status = std::system(command.c_str());
        output = Slurp(log);
        // An exit code exists only after a normal exit; -1 stands for the other endings and cannot
        // be mistaken for a real status, which is 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(SoundToolTest, RendersTheSameBytesAsTheBuildDid) {
    // Noise, jittered repeats and frequency modulation: everything that could drift.
    const std::string source = std::string(TB_ASSETS_DIR) + "/sound/audioBrokenGlass.json";
    const fs::path again = dir_ / "again.wav";
    std::string output;
    ASSERT_EQ(Run(source + " " + again.string(), output), 0) << output;
    const std::string built = Slurp(std::string(TB_GENERATED_ASSETS_DIR) + "/audio/audioBrokenGlass.wav");
    // A missing file reads as an empty string, so this separates an absent build result from a
    // differing one.
    ASSERT_FALSE(built.empty());
    // A plain boolean keeps a mismatch from dumping two binary files into the test log, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Slurp(again) == built) << "a second render differs from the build's";
}

// One tone held for the whole loop, echoed: with nothing folded back, the loop would restart
// from silence (a jump of a full wave) and without its echo (a jump of half a wave).
TEST_F(SoundToolTest, ALoopCarriesWhatRingsPastItsEndIntoItsStart) {
    const fs::path params = dir_ / "held.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool reads it. Taken as hertz, 439.71 gives about 844.24 cycles in the 1.92 s loop: the
    // wave ends near a crest, a quarter cycle off its start, and cannot join up by luck.
    std::ofstream(params) << R"({"kind": "music", "tempo": 125, "bars": 1,
        "echo": {"delay": 0.25, "feedback": 0.5, "mix": 1.0},
        "instruments": {"tone": {"wave": "sine", "pitch": 439.71,
                                 "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.3}}},
        "patterns": {"held": "x - - - - - - - - - - - - - - -"},
        "tracks": [{"instrument": "tone", "echo": 0.5, "sequence": ["held"]}]})";
    const fs::path out = dir_ / "held.wav";
    std::string output;
    ASSERT_EQ(Run(params.string() + " " + out.string(), output), 0) << output;
    const auto wav = ReadWav(out.string());
    ASSERT_TRUE(wav);
    ASSERT_EQ(wav->channels, 2);
    // 16 sixteenths at 125 bpm, each exactly 5292 samples: the loop keeps its tempo when repeated.
    EXPECT_EQ(wav->Frames(), 16u * 5292u);
    const SeamReport seam = MeasureSeam(wav->samples[0]);
    // Tighter than the limit of 4 for the real music, because a single held tone has no drum hit
    // at the start to roughen the seam.
    EXPECT_LE(seam.step, 2.0);
    EXPECT_LE(seam.curvature, 2.0);
}

TEST_F(SoundToolTest, HelpExplainsTheArguments) {
    std::string output;
    EXPECT_EQ(Run("--help", output), 0);
    EXPECT_NE(output.find("usage: tb_sfx PARAMETERS.json OUTPUT.wav"), std::string::npos) << output;
}

// A faulty parameter file and a piece of the message that it must provoke.
struct BadFile {
    std::string text;
    std::string message;
};

TEST_F(SoundToolTest, BadParameterFilesFailNamingTheFaultAndWriteNothing) {
    const std::string voice = R"({"wave": "sine", "length": 0.1})";
    // `music` stops inside the open string of pattern p and `tracks` closes it, so a case only
    // supplies the steps in between. Two bars make a loop of 32 steps, which the sequence of two
    // patterns fills when p has 16; a p of 32 steps gives 64 and is refused.
    const std::string music =
        R"({"kind": "music", "bars": 2, "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": ")";
    const std::string tracks = R"("}, "tracks": [{"instrument": "i", "sequence": ["p", "p"]}]})";
    const BadFile cases[] = {
        {"{ not json", "parse error"},
        {R"({"kind": "song", "voices": []})", "kind: expected \"effect\" or \"music\""},
        {R"({"kind": "effect", "voices": [{"wave": "sine", "length": 0.1, "cutof": 3}]})",
         "voices[0]: unknown key 'cutof'"},
        {R"({"kind": "effect", "voices": [{"wave": "sinus", "length": 0.1}]})",
         "voices[0].wave: unknown wave 'sinus'"},
        {R"({"kind": "effect", "voices": [{"wave": "sine", "length": 0.1, "pitch": "H4"}]})",
         "voices[0].pitch: unknown note \"H4\""},
        {R"({"kind": "effect", "voices": [{"wave": "sine", "length": 100}]})",
         "voices[0].length: value 100 outside"},
        {R"({"kind": "effect", "voices": [{"wave": "saw", "length": 0.1, "fm": {"ratio": 2}}]})",
         "voices[0].fm: frequency modulation needs a sine wave"},
        {R"({"kind": "effect", "peak": 0.5, "voices": [)" + voice + R"(, {"wave": "noise"}]})",
         "voices[1]: missing 'length'"},
        {music + "C4 . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . ." + tracks,
         "patterns.p: bar ending at step 15 has 15 steps instead of 16"},
        {music + "- . . . . . . . . . . . . . . ." + tracks, "patterns.p: '-' at step 0 holds no note"},
        {music + "C4 . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ." + tracks,
         "tracks[0].sequence: covers 64 steps, the loop has 32"},
        {music + "C4 . . . . . . . . . . . . . . ." +
             R"("}, "tracks": [{"instrument": "j", "sequence": ["p", "p"]}]})",
         "tracks[0]: no instrument 'j'"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path params = dir_ / "bad.json";
        const fs::path wav = dir_ / "bad.wav";
        std::ofstream(params) << c.text;
        std::string output;
        // Status 2 is demanded exactly, so a crash or a program that cannot be started does not
        // pass for a proper refusal.
        EXPECT_EQ(Run(params.string() + " " + wav.string(), output), 2) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // The cases share this path, so a clip written by one of them would make the later ones
        // fail as well.
        EXPECT_FALSE(fs::exists(wav));
    }
}

}  // namespace
}  // namespace tb::testing
