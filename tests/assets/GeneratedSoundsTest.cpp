// The clips that the build synthesises: every sound the game names exists, is audible, fits its
// use, and the music loops have no click where they wrap around.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/assets/Seam.h"
#include "tests/assets/WavReader.h"

namespace tb::testing {
namespace {

// Reads each synthesised WAV back with ReadWav and judges it by its samples. Two parameterised
// suites share the work: effects are held to their length, loudness, peak and end samples, music
// to its length, the loudness of both channels and the wrap from last sample to first. ClipPath
// turns a clip name from the case lists into a path, so a name there must match the file name
// exactly. The fatal checks on the file and its channel count must stay ahead of the code that
// indexes the sample planes.
std::string ClipPath(const std::string& name) {
    return std::string(TB_GENERATED_ASSETS_DIR) + "/audio/" + name + ".wav";
}

// One row of the effect table; both length bounds are inclusive.
struct EffectCase {
    const char* clip;
    double minSeconds;
    double maxSeconds;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the clip name for a
// failing case; without it the struct would be printed as raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.clip; }

class GeneratedEffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(GeneratedEffectTest, IsAMonoClipThatIsAudibleUnclippedAndStartsAndEndsInSilence) {
    const EffectCase& c = GetParam();
    const auto wav = ReadWav(ClipPath(c.clip));
    ASSERT_TRUE(wav) << ClipPath(c.clip) << " is missing or not 16-bit PCM";
    EXPECT_EQ(wav->rate, 44100);
    ASSERT_EQ(wav->channels, 1);
    EXPECT_GE(wav->Seconds(), c.minSeconds);
    EXPECT_LE(wav->Seconds(), c.maxSeconds);

    const std::vector<float>& x = wav->samples[0];
    ASSERT_FALSE(x.empty());
    // The root mean square covers the whole clip, so long stretches of silence lower it too; 0.02
    // is about -34 dB relative to full scale.
    EXPECT_GT(Rms(x), 0.02) << "too quiet to hear in the mix";
    // Comparing by magnitude lets a negative peak win: of 0.2 and -0.9 it picks -0.9, and the
    // outer abs makes that 0.9.
    const float peak = std::abs(
        *std::max_element(x.begin(), x.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    // In 16-bit terms a magnitude of 32735 still passes (0.99899) and 32736 fails (0.99902).
    EXPECT_LT(peak, 0.999f) << "clipped";
    EXPECT_LT(std::abs(x.front()), 0.01f) << "starts with a click";
    EXPECT_LT(std::abs(x.back()), 0.01f) << "stops with a click";
}

// Every clip the game names. Short effects stay between 0.05 and 3 s; sirens run longer.
INSTANTIATE_TEST_SUITE_P(
    Clips, GeneratedEffectTest,
    ::testing::Values(EffectCase{"audioButton", 0.05, 3}, EffectCase{"audioTapPlay", 0.05, 3},
                      EffectCase{"audioOpenBox", 0.05, 3}, EffectCase{"audioSwipeMove", 0.05, 3},
                      EffectCase{"audioSwipeUp", 0.05, 3}, EffectCase{"audioSwipeDown", 0.05, 3},
                      EffectCase{"audioUpSkis", 0.05, 3}, EffectCase{"audioCollider", 0.05, 3},
                      EffectCase{"audioColliderDie", 0.05, 3}, EffectCase{"audioSurprise", 0.05, 3},
                      EffectCase{"audioShowMessage", 0.05, 3}, EffectCase{"audioRocket", 0.05, 3},
                      EffectCase{"audioCable", 0.05, 3}, EffectCase{"audioTrapoline", 0.05, 3},
                      EffectCase{"audioBrokenGlass", 0.05, 3}, EffectCase{"audioParReborn", 0.05, 3},
                      EffectCase{"audioParColSkis", 0.05, 3}, EffectCase{"audioBonusText", 0.05, 3},
                      EffectCase{"audioEatBonusBox", 0.05, 3}, EffectCase{"EatCoin", 0.05, 3},
                      EffectCase{"EatItem", 0.05, 3}, EffectCase{"audioHornTrain", 0.05, 3},
                      EffectCase{"audioHornBus", 0.05, 3}, EffectCase{"audioRaceResult", 0.05, 3},
                      EffectCase{"audioPoStart", 1.5, 6}, EffectCase{"audioPoNear", 1.5, 6},
                      EffectCase{"audioPoFar", 1.5, 6}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.clip); });

class GeneratedMusicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedMusicTest, IsAStereoLoopWhoseSeamStepsNoFurtherThanTheMusicItself) {
    const auto wav = ReadWav(ClipPath(GetParam()));
    ASSERT_TRUE(wav) << ClipPath(GetParam()) << " is missing or not 16-bit PCM";
    EXPECT_EQ(wav->rate, 44100);
    ASSERT_EQ(wav->channels, 2);
    EXPECT_GE(wav->Seconds(), 8.0) << "too short a loop: it would repeat audibly";
    EXPECT_LE(wav->Seconds(), 60.0);

    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c == 0 ? "left" : "right");
        // Each channel is measured by itself, since a click on one side would be diluted in a mix
        // of both.
        const std::vector<float>& x = wav->samples[static_cast<size_t>(c)];
        EXPECT_GT(Rms(x), 0.03);
        const SeamReport seam = MeasureSeam(x);
        // A cut note or a missing echo tail at the wrap is a jump of many normal steps; the
        // drums that start the loop make the curvature there a little rougher than average.
        EXPECT_LE(seam.step, 4.0) << "click at the loop seam";
        // MeasureSeam takes the larger of the slope changes into and out of the wrap, so a bend on
        // either side of it counts.
        EXPECT_LE(seam.curvature, 4.0) << "kink at the loop seam";
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, GeneratedMusicTest, ::testing::Values("audioBackgrond", "audioRoadBonus"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The parameter becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique in the list.
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace tb::testing
