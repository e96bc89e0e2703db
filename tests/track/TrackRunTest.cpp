// What the track does for the run: the score and its text, the score-to-beat panel, the speed
// ramp and the push-back after a crash.

#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/WebRequest.h"
#include "run/AvatarPicture.h"
#include "tests/track/TrackFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

// Every test here begins with a run under way and a score text the track can write to. The engine
// owns the text's object; score only points at it.
class TrackRun : public TrackTest {
protected:
    TrackRun() {
        StartRun();
        score = engine.CreateObject("Score")->AddComponent<Text>();
        Modules::textScorePlay = score;
    }
    Text* score = nullptr;
};

// Halves go to the even neighbour: 12.5 shows 12 and 13.5 shows 14. Seven digits is a minimum
// width filled with zeros, so an eight-digit score is shown whole. The speed is 0 so that no
// distance is added between setting the score and reading its text.
TEST_F(TrackRun, TheScoreTextIsTheRoundedScoreInSevenDigitsAtLeast) {
    Modules::speedGame = 0;
    const std::pair<float, const char*> cases[] = {{0, "0000000"},       {12.5f, "0000012"},
                                                   {13.5f, "0000014"},   {999.7f, "0001000"},
                                                   {9999999, "9999999"}, {12345678, "12345678"}};
    for (const auto& [value, text] : cases) {
        Modules::scorePlayer = value;
        Frames(1);
        EXPECT_EQ(score->text, text) << value;
    }
}

TEST_F(TrackRun, TheScoreGrowsWithTheDistanceOnlyWhenItCounts) {
    struct Case {
        const char* what;
        const char* guide;
        float slowDown;
        int multiplier;
        float growth;
    };
    // At speedGame 1 this is 10 / 60, about 0.167 units, so the multiplier of 3 should add 0.5 to
    // the score.
    const float d = 10 * 1.0f / 60.0f;  // a frame's distance at speedGame 1
    const Case cases[] = {{"running", "NO", 1, 1, d},
                          {"with the multiplier", "NO", 1, 3, 3 * d},
                          {"in the tutorial", "YES", 1, 1, 0},
                          {"while the track is stopped", "NO", 0, 1, 0}};
    for (const Case& c : cases) {
        // Modules outlives each case, so every input is set again. A "YES" left over from the
        // tutorial case would keep the score still in the last case too, and hide whether the
        // stopped track does so.
        Modules::gameGuide = c.guide;
        Modules::speedAddMoreUse = c.slowDown;
        Modules::xPointPlayer = c.multiplier;
        Modules::speedGame = 1;
        Modules::scorePlayer = 50;
        track->pointBySpeed = 1;
        Frames(1);
        EXPECT_NEAR(Modules::scorePlayer - 50, c.growth, 1e-4f) << c.what;
    }
}

// The three friend lists run in parallel, with the next friend to beat at the end: first bob at
// 100, then ann at 500. Passing one copies the panel's name and picture into an effect, removes
// the last entry and fills the panel from the new last one.
TEST_F(TrackRun, PassingFriendsWorksThroughTheListFromItsEnd) {
    Modules::speedGame = 0;
    AllLanguages::EnsureLoaded();
    engine.AddTemplate("fx/Effect", Json::parse(R"({"name": "Effect", "children": [
        {"name": "Avatar", "components": [{"type": "Image"}]}, {"name": "TextHighScore", "components": [{"type": "Text"}]}]})"));
    GameObject* panel = engine.CreateObject("Panel");
    engine.CreateObject("Avatar", panel)->AddComponent<Image>()->sprite.texture = "friendB";
    engine.CreateObject("TextHighScore", panel)->AddComponent<Text>()->text = "BOB";
    engine.CreateObject("ToBeat")->AddComponent<Text>();
    engine.CreateObject("Effects");
    Modules::panelHighScoreNow = engine.Find("Panel");
    Modules::textHighScore = engine.Find("ToBeat")->GetComponent<Text>();
    track->effectAvatar = engine.Template("fx/Effect");
    track->containEffectAvatar = engine.Find("Effects");
    Modules::fbHighScore = {500, 100};
    Modules::fbNameEnemy = {"ann", "bob"};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    Modules::totalScoreNow = 100;
    // 15 frames are 0.25 s, enough for the 0.2 s spacing between effects to allow the first one.
    Frames(15);  // past the first 0.2 s of game time

    // The panel counts down what is missing: 100 - 60.4 = 39.6, rounded to 40.
    Modules::scorePlayer = 60.4f;
    Frames(1);
    EXPECT_EQ(Modules::textHighScore->text, "40");
    // Drawing level already counts as passing.
    Modules::scorePlayer = 100;
    Frames(1);
    GameObject* effects = engine.Find("Effects");
    ASSERT_EQ(effects->childCount(), 1);
    // The effect carries the friend just passed, so it must take its name and picture before the
    // panel is refilled with ann's.
    EXPECT_EQ(effects->child(0)->Find("TextHighScore")->GetComponent<Text>()->text, "BOB");
    EXPECT_EQ(effects->child(0)->Find("Avatar")->GetComponent<Image>()->sprite.texture, "friendB");
    EXPECT_EQ(engine.Find("Panel/TextHighScore")->GetComponent<Text>()->text, "ANN");
    // The stored avatar "Null" stands for no picture, and the panel falls back to the default
    // icon.
    EXPECT_EQ(engine.Find("Panel/Avatar")->GetComponent<Image>()->sprite, Modules::iconAvatarNull);
    EXPECT_EQ(Modules::totalScoreNow, 500);
    EXPECT_EQ(Modules::fbHighScore, std::vector<float>{500});
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"ann"});

    // This comes one frame after the first pass. The list still moves on and runs empty; only the
    // second effect is held back.
    Modules::scorePlayer = 600;
    Frames(1);
    EXPECT_EQ(effects->childCount(), 1) << "at most one effect in 0.2 s";
    // Find without its second argument passes over inactive objects, so finding nothing here means
    // the panel is hidden, not destroyed.
    EXPECT_FALSE(engine.Find("Panel")) << "the last friend passed hides the panel";
    EXPECT_TRUE(Modules::fbHighScore.empty());
    Frames(60);
    EXPECT_EQ(effects->childCount(), 0) << "an effect lasts a second";

    // With no friends left the effect shows the panel's picture and the "passed" text.
    engine.Find("Panel", true)->SetActive(true);
    Frames(15);
    // The lists are empty now, so the target is set by hand. Passing it takes the text from the
    // language table instead of a friend's name.
    Modules::totalScoreNow = 700;
    Modules::scorePlayer = 701;
    Frames(1);
    ASSERT_EQ(effects->childCount(), 1);
    EXPECT_EQ(effects->child(0)->Find("TextHighScore")->GetComponent<Text>()->text,
              AllLanguages::playHighScore[static_cast<size_t>(Modules::indexLanguage)]);
    EXPECT_FALSE(engine.Find("Panel"));
}

TEST_F(TrackRun, AFriendsPictureIsCutToItsBottomLeft128Pixels) {
    WebPicture picture;
    picture.width = 200;
    picture.height = 100;
    picture.rgba.assign(200 * 100 * 4, 0);
    // The picture's rows run from the top down, so row 99 is the bottom one. The texture's rows
    // start at the bottom, which is why this pixel is expected at index 0. Each pixel has four
    // bytes, red first.
    picture.rgba[(99 * 200 + 0) * 4] = 7;    // bottom-left, red
    picture.rgba[(99 * 200 + 127) * 4] = 9;  // the last column kept
    const Sprite sprite = AvatarSprite(picture);
    ASSERT_TRUE(sprite.runtimeTexture);
    EXPECT_EQ(sprite.runtimeTexture->width(), 128);
    // 100 rows are fewer than 128, so the height is kept as it is and not filled up.
    EXPECT_EQ(sprite.runtimeTexture->height(), 100);
    EXPECT_EQ(sprite.runtimeTexture->pixels()[0], 7);
    EXPECT_EQ(sprite.runtimeTexture->pixels()[127 * 4], 9);
    EXPECT_EQ(sprite.pivot, (Vec2{0, 0}));
    EXPECT_FALSE(AvatarSprite(WebPicture{}).hasPicture());
}

// Each tick adds 0.01. From 0.015 below the cap the speed goes to 0.005 below, then 0.005 above;
// the third tick cuts it back to the cap exactly and ends the ramp.
TEST_F(TrackRun, TheSpeedRampStopsOnceCutBackToTheCap) {
    track->timeChangeSpeed = 0.1f;
    track->ResetTerrain();  // schedules the ramp anew
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = Modules::maxSpeedGame - 0.015f;
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        Frames(6);  // 0.1 s
        speeds.push_back(Modules::speedGame);
    }
    EXPECT_NEAR(speeds[0], Modules::maxSpeedGame - 0.005f, 1e-5f);
    EXPECT_NEAR(speeds[1], Modules::maxSpeedGame + 0.005f, 1e-5f) << "the ramp may pass the cap once";
    EXPECT_EQ(speeds[2], Modules::maxSpeedGame);
    Modules::speedGame = 1;
    // 30 frames are five tick lengths, so a ramp still scheduled would have lifted the speed to
    // about 1.05.
    Frames(30);
    EXPECT_EQ(Modules::speedGame, 1) << "and then stays stopped";

    // Outside a run the ramp only waits.
    track->ResetTerrain();
    Modules::statusGame = StatusGame::pause;
    // Two ticks fall into the pause and add nothing, but the schedule survives them: the next six
    // frames of play raise the speed by one step, to 1.01.
    Frames(12);
    EXPECT_EQ(Modules::speedGame, 1);
    Modules::statusGame = StatusGame::play;
    Frames(6);
    EXPECT_NEAR(Modules::speedGame, 1.01f, 1e-5f);
}

// The push goes by frames and not by time: 13 frames of 0.25 make 3.25 units, although the frames
// alternate between 0.01 s and 0.05 s.
TEST_F(TrackRun, ACrashPushesTheTrackBackAQuarterUnitAFrameForThirteenFrames) {
    Modules::statusGame = StatusGame::over;
    const float start = ShownZ().front();
    int frames = 0;
    // runGameOverEffect marks the end of the push. The limit of 100 frames lets the test fail
    // instead of hanging if it is never set.
    while (!Modules::runGameOverEffect && frames < 100) {
        Frames(1, frames % 2 ? 0.05f : 0.01f);  // the frame's length does not matter
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_FLOAT_EQ(ShownZ().front(), start + 13 * 0.25f);
    // pointFirst keeps the first chunk's place from before the push, so it must not move along
    // with the chunk.
    EXPECT_FLOAT_EQ(track->pointFirst, start);
    Frames(5);
    EXPECT_FLOAT_EQ(ShownZ().front(), start + 13 * 0.25f) << "then the track stands";
}

}  // namespace
}  // namespace tb::testing
