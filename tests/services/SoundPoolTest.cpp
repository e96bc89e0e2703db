// The sound pool: the coin pitch rule over game time, the busy-pool rule, what plays nothing, music
// on an object and the banner sound.

#include <memory>
#include <optional>

#include "platform/audio/AudioSource.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

AudioClipRef Clip(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 0);
    return clip;
}

class SoundPoolTest : public StateTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            engine.LoadSceneFromJson("Test", Json::parse(R"({ "objects": [ { "name": "Pool", "children": [
            { "name": "P0", "components": [ { "type": "AudioSource" } ] },
            { "name": "P1", "components": [ { "type": "AudioSource" } ] },
            { "name": "P2", "components": [ { "type": "AudioSource" } ] } ] } ] })")));
        for (const char* name : {"Pool/P0", "Pool/P1", "Pool/P2"})
            Modules::audioSource.emplace_back(engine.Find(name)->GetComponent<AudioSource>());
    }
    AudioSource& Player(int i) { return *Modules::audioSource[static_cast<size_t>(i)].Get(); }
    // Game time and the players' clock move together, as they do while the game runs.
    void At(double seconds) {
        engine.time.unscaledTime += seconds - engine.time.time;
        engine.time.time = seconds;
    }
    int Playing() {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Player(i).isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(SoundPoolTest, CoinsRiseInPitchInAQuickSeriesAndStartAgainAfterAPause) {
    // A coin clip that is over before the next pick-up, so player 0 takes every coin that sounds.
    const AudioClipRef coin = Clip("EatCoin", 0.01f);
    struct Pick {
        double time;
        std::optional<float> pitch;  // nothing: silent
    };
    const Pick picks[] = {{10.00, 0.75f}, {10.05, std::nullopt}, {10.10, 0.79f},
                          {10.30, 0.83f}, {10.50, 0.87f},        {10.70, 0.91f},
                          {10.90, 0.95f}, {11.10, 0.95f},        {11.70, 0.75f}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.time);
        At(pick.time);
        Modules::PlayAudioClipFree(coin, true);
        EXPECT_EQ(Player(0).isPlaying(), pick.pitch.has_value());
        if (pick.pitch) {
            EXPECT_NEAR(Player(0).pitch, *pick.pitch, 1e-5);
        }
        EXPECT_EQ(Playing(), pick.pitch ? 1 : 0);
    }
    // An ordinary sound right after a coin plays at pitch 1 and leaves the coin series alone.
    At(11.75);
    Modules::PlayAudioClipFree(Clip("audioButton", 0.01f), false);
    EXPECT_EQ(Player(0).pitch, 1.0f);
    At(11.80);
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_NEAR(Player(0).pitch, 0.79f, 1e-5);
}

TEST_F(SoundPoolTest, SoundsTakeTheFirstFreePlayerAndCutPlayerZeroWhenAllAreBusy) {
    const AudioClipRef a = Clip("a", 1), b = Clip("b", 1), c = Clip("c", 1), d = Clip("d", 1);
    At(5.0);
    for (const AudioClipRef& clip : {a, b, c}) Modules::PlayAudioClipFree(clip, false);
    EXPECT_EQ(Player(0).clip, a);
    EXPECT_EQ(Player(1).clip, b);
    EXPECT_EQ(Player(2).clip, c);

    At(5.4);
    Modules::PlayAudioClipFree(d, false);
    EXPECT_EQ(Player(0).clip, d);
    EXPECT_NEAR(Player(0).time(), 0, 1e-6);  // started again from the beginning
    EXPECT_EQ(Player(1).clip, b);
    EXPECT_NEAR(Player(1).time(), 0.4, 1e-4);

    Player(1).Stop();
    Modules::PlayAudioClipFree(a, false);
    EXPECT_EQ(Player(1).clip, a);
    EXPECT_EQ(Player(0).clip, d);
}

TEST_F(SoundPoolTest, NothingPlaysWithoutAClipWithTheSoundsOffOrWithAnEmptyPool) {
    const AudioClipRef coin = Clip("EatCoin", 1);
    At(3.0);
    Modules::PlayAudioClipFree(nullptr, false);
    Modules::PlayAudioClipFree(nullptr, true);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0);

    Modules::volumeAction = 0;
    Modules::PlayAudioClipFree(coin, false);
    Modules::PlayAudioClipFree(coin, true);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Modules::oldTime, 0);  // a muted coin does not count in the series

    Modules::volumeAction = 1;
    std::vector<Handle<AudioSource>> pool = Modules::audioSource;
    Modules::audioSource.clear();
    Modules::PlayAudioClipFree(coin, true);
    Modules::audioSource = {nullptr};  // a player that is gone
    Modules::PlayAudioClipFree(coin, false);
    Modules::audioSource = pool;
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Modules::oldTimePlayCoin, 0);
}

TEST_F(SoundPoolTest, MusicLoopsOnItsObjectAtTheBackgroundVolume) {
    GameObject* camera = engine.CreateObject("Camera");
    const AudioClipRef music = Clip("audioBackgrond", 2);
    Modules::PlayAudioClipLoop(music, camera);
    AudioSource* player = camera->GetComponent<AudioSource>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->clip, music);
    EXPECT_TRUE(player->loop);
    EXPECT_EQ(player->volume, 1.0f);
    EXPECT_TRUE(player->isPlaying());

    // The settings' music switch restarts it on the same player with the new volume.
    Modules::volumeBackground = 0;
    const AudioClipRef bonus = Clip("audioRoadBonus", 2);
    Modules::PlayAudioClipLoop(bonus, camera);
    EXPECT_EQ(camera->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(player->clip, bonus);
    EXPECT_EQ(player->volume, 0.0f);
    EXPECT_EQ(Playing(), 0);  // music never takes a player of the pool

    Modules::PlayAudioClipLoop(music, nullptr);
}

TEST_F(SoundPoolTest, ABannerSoundsEachTimeItIsShown) {
    Modules::audioBonusText = Clip("audioBonusText", 0.5f);
    GameObject* banner = engine.CreateObject("Banner");
    banner->SetActive(false);
    banner->AddComponent("PlayAudioOnEnable");
    At(1.0);
    banner->SetActive(true);
    EXPECT_EQ(Player(0).clip, Modules::audioBonusText);
    EXPECT_TRUE(Player(0).isPlaying());

    At(2.0);
    banner->SetActive(false);
    banner->SetActive(true);
    EXPECT_TRUE(Player(0).isPlaying());
    EXPECT_NEAR(Player(0).time(), 0, 1e-6);
}

}  // namespace
}  // namespace tb::testing
