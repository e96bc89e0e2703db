// Sound clips, players and outputs: decoding, the playback clock, and the same behaviour with and
// without a sound device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

// Writes the low byte first whatever the host's byte order, as WAV requires: 8000 (0x1F40) becomes
// 40 1F 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

// A PCM WAV file of `frames` frames whose samples are all `byteValue` (8-bit) or `value` (16-bit).
std::vector<uint8_t> Wav(int channels, int rate, int bits, int frames, int value) {
    std::vector<uint8_t> data;
    // One entry per sample, with channels interleaved: 2205 stereo frames give 4410 samples, or
    // 8820 bytes at 16 bits.
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8)
            data.push_back(static_cast<uint8_t>(value));
        else
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk header make 36, plus the samples.
    Put32(w, static_cast<uint32_t>(36 + data.size()));
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the fmt body that follows, then format tag 1 for uncompressed PCM.
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, static_cast<uint16_t>(channels));
    Put32(w, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    Put32(w, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(w, static_cast<uint16_t>(channels * bits / 8));
    Put16(w, static_cast<uint16_t>(bits));
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Put32(w, static_cast<uint32_t>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

TEST(AudioClipTest, DecodesWavToSixteenBitSamples) {
    std::string error;
    // The pointer and the size come from two separate but identical temporaries; both live until
    // the full statement ends, so the data stays valid during Decode.
    auto mono8 = AudioClip::Decode(Wav(1, 8000, 8, 4000, 255).data(), Wav(1, 8000, 8, 4000, 255).size(),
                                   "Beep", error);
    ASSERT_TRUE(mono8) << error;
    EXPECT_EQ(mono8->name, "Beep");
    EXPECT_EQ(mono8->channels, 1);
    EXPECT_EQ(mono8->sampleRate, 8000);
    EXPECT_FLOAT_EQ(mono8->length(), 0.5f);
    EXPECT_GT(mono8->samples[10], 32000);  // unsigned 8-bit full scale becomes positive 16-bit

    auto bytes = Wav(2, 22050, 16, 2205, -1234);
    auto stereo = AudioClip::Decode(bytes.data(), bytes.size(), "Stereo", error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->frames(), 2205);
    // Sample 7 is the right channel of frame 3, counting from zero.
    EXPECT_EQ(stereo->samples[7], -1234);
}

TEST(AudioClipTest, RejectsDataThatIsNoSound) {
    auto wav = Wav(1, 8000, 16, 100, 0);
    // Thirty bytes end inside the fmt chunk, partway through the byte rate, so no data chunk is
    // reached.
    std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
    // Carries the Ogg page marker but no complete page, so recognising the marker is not enough to
    // accept it.
    std::vector<uint8_t> fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    std::vector<uint8_t> text(40, 'x');
    for (const auto& bad : {truncated, fakeOgg, text, std::vector<uint8_t>{}}) {
        std::string error;
        EXPECT_EQ(AudioClip::Decode(bad.data(), bad.size(), "Bad", error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

class AudioPlayback : public ::testing::Test {
protected:
    AudioPlayback()
        : root(std::filesystem::temp_directory_path() / ("tb_audio_" + std::to_string(::getpid()))) {
        Log::SetQuiet(true);
        std::filesystem::create_directories(root / "audio");
        auto half = Wav(1, 8000, 16, 4000, 1000);
        std::ofstream(root / "audio" / "Half.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(half.data()), static_cast<std::streamsize>(half.size()));
    }
    ~AudioPlayback() override {
        std::filesystem::remove_all(root);
        Log::SetQuiet(false);
    }

    // Runs `seconds` of frames of 1/60 s and returns whether the source still plays.
    static bool PlaysAfter(Engine& engine, AudioSource& source, double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number, such as 17.999 for 0.3 s, still gives 18 frames.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
        return source.isPlaying();
    }

    // One engine with a player of Half (0.5 s), on the given output (none: no audio system at all).
    struct Rig {
        std::unique_ptr<Engine> engine;
        // Not owned: it belongs to the scene inside engine and is valid no longer than that scene.
        // Moving a Rig keeps it valid, because the Engine itself stays where it is on the heap.
        AudioSource* source = nullptr;
    };
    // When withSystem is false the output is ignored and may be null. Otherwise the audio system
    // is added before the scene loads.
    Rig Make(std::unique_ptr<AudioOutput> output, bool withSystem) {
        Rig r;
        r.engine = std::make_unique<Engine>(root.string());
        if (withSystem) r.engine->AddSystem(std::make_unique<AudioSystem>(*r.engine, std::move(output)));
        EXPECT_TRUE(r.engine->LoadSceneFromJson("T", Json::parse(R"({ "objects": [ { "name": "Speaker",
            "components": [ { "type": "AudioSource", "clip": "Half" } ] } ] })")));
        r.source = r.engine->Find("Speaker")->GetComponent<AudioSource>();
        return r;
    }

    // The same script of plays, pitches, pauses, loops and stops gives the same answers on any output.
    void CheckSemantics(Rig r) {
        // The steps build on one another: pitch, loop and the time scale carry over until a later
        // step changes them. The Rig is taken by value, so its engine is destroyed when the check
        // ends.
        AudioSource& s = *r.source;
        ASSERT_TRUE(s.clip);
        EXPECT_EQ(s.clip->name, "Half");
        EXPECT_FALSE(s.isPlaying());

        s.Play();
        EXPECT_TRUE(PlaysAfter(*r.engine, s, 0.4));
        // These 12 frames follow the 24 above, 0.6 s in total.
        EXPECT_FALSE(PlaysAfter(*r.engine, s, 0.2)) << "a 0.5 s clip ends after 0.5 s";

        s.pitch = 2;
        s.Play();
        // At pitch 2 the clip lasts 0.25 s, inside the 0.3 s that are run.
        EXPECT_FALSE(PlaysAfter(*r.engine, s, 0.3)) << "twice the pitch, half the time";

        s.pitch = 1;
        r.engine->time.timeScale = 0;
        s.Play();
        // With the time scale at 0 the clip must still finish, so playback has to advance on
        // unscaled time.
        EXPECT_FALSE(PlaysAfter(*r.engine, s, 0.6)) << "sound runs on through the pause";
        r.engine->time.timeScale = 1;

        s.loop = true;
        s.Play();
        EXPECT_TRUE(PlaysAfter(*r.engine, s, 2.0));
        // After 2 s, about four passes through the clip, the position must have wrapped instead of
        // growing on.
        EXPECT_LT(s.time(), 0.5f);
        s.Stop();
        EXPECT_FALSE(s.isPlaying());

        s.Play();
        s.gameObject()->SetActive(false);
        EXPECT_FALSE(s.isPlaying()) << "deactivation stops the sound";
        s.gameObject()->SetActive(true);

        // Playing without a clip must do nothing. This comes last because the source has no sound
        // afterwards.
        s.clip = nullptr;
        s.Play();
        EXPECT_FALSE(s.isPlaying());
    }

    std::filesystem::path root;
};

TEST_F(AudioPlayback, SilentOutputAndNoAudioSystemBehaveAlike) {
    CheckSemantics(Make(std::make_unique<SilentAudioOutput>(), true));
    CheckSemantics(Make(nullptr, false));
}

TEST_F(AudioPlayback, OpenAlOutputBehavesLikeTheSilentOne) {
    // OpenAL Soft's null device plays without sound hardware.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto al = OpenAlAudioOutput::Open(error);
    // The variable is needed while Open picks its device; clearing it at once keeps it from
    // affecting whatever else this process opens.
    unsetenv("ALSOFT_DRIVERS");
    if (!al) GTEST_SKIP() << "OpenAL has no null device here: " << error;
    Rig r = Make(std::move(al), true);
    r.source->Play();
    EXPECT_GT(r.source->voice(), 0) << "the clip reached a real OpenAL source";
    // CheckSemantics expects a source that is not playing at the start.
    r.source->Stop();
    CheckSemantics(std::move(r));
}

TEST_F(AudioPlayback, MissingSoundIsLoggedAndLeavesNoClip) {
    Engine engine(root.string());
    // The counter may already hold errors from earlier tests, so the test compares against its
    // value here and expects exactly one more.
    int errors = Log::ErrorCount();
    EXPECT_EQ(AudioLibrary::Get(engine, "NoSuchSound"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

}  // namespace
}  // namespace tb
