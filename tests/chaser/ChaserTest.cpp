// The chaser of template "chaser" behind the run hero: the delayed replay of the hero's path and
// status, the near and far stages with their sirens, the catch, the end-of-run clips, the follow's
// easing and the menu clips.

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "run/EnemyController.h"
#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// The clip holds only silence. Its name is what matters, because Sound() tells the two sirens
// apart by it.
AudioClipRef Siren(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(clip->sampleRate) * 10, 0);  // still playing when looked at
    return clip;
}

// SetUp loads a scene with one audio source, gives the model two named sirens and instantiates the
// chaser. StartRun() then puts the chaser in its place for the current stage, so the tests of
// movement call it before they read a position. The helpers read the outcome from the scene
// itself: the clip playing, the visible child and the z position.
class ChaserTest : public HeroTest {
protected:
    static constexpr float kStep = 0.02f;  // one physics step a frame

    void SetUp() override {
        Load(R"([{"name": "Sound", "components": [{"type": "AudioSource"}]}])");
        // Sound() and Hush() look at the front of this list, so this source has to be its first
        // entry.
        Modules::audioSource.emplace_back(engine.Find("Sound")->GetComponent<AudioSource>());
        Modules::audioPoNear = Siren("audioPoNear");
        Modules::audioPoFar = Siren("audioPoFar");
        GameObject* prototype = engine.Template("chaser");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use chaser
        // and enemy without checking them.
        ASSERT_NE(prototype, nullptr);
        chaser = engine.Instantiate(*prototype, Vec3{-2, 0, -20}, Quat::Identity());
        enemy = chaser->GetComponent<EnemyController>();
        ASSERT_NE(enemy, nullptr);
    }
    // A new run: the hero's drop-back timer starts with the chaser's restart.
    void StartRun() {
        hero->ReStart();
        enemy->ReStart(false);
    }
    // The siren playing, or "".
    std::string Sound() {
        const AudioSource* player = Modules::audioSource.front().Get();
        return player && player->isPlaying() && player->clip ? player->clip->name : "";
    }
    void Hush() { Modules::audioSource.front()->Stop(); }
    // Visibility is the state of the first child, not of the chaser object. A hidden chaser still
    // moves: on the bonus road it reaches its near place unseen.
    bool Shown() const { return chaser->child(0)->activeSelf(); }
    float Z() const { return chaser->transform().position().z; }
    // Transform and physics body are written together, so the step that follows does not start
    // from an old body position.
    void PlaceHero(Vec3 p) {
        hero->transform().SetPosition(p);
        hero->body()->SetPosition(p);
    }

    GameObject* chaser = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(ChaserTest, ReplaysTheHerosPathAndStatusNinePhysicsStepsLate) {
    // A kinematic body is not moved by gravity or forces, so the hero's path is exactly the one
    // PlaceHero() lays down.
    hero->body()->SetKinematic(true);
    const Vec3 start = Position();
    StartRun();
    const Vec3 placed = chaser->transform().position();
    EXPECT_FLOAT_EQ(placed.x, enemy->pointX);
    EXPECT_FLOAT_EQ(placed.z, enemy->pointZNear);
    EXPECT_TRUE(Shown());

    // Each step has its own x, 0.05 further on, so a replay that is off by a single step fails the
    // comparison.
    auto heroX = [&](int step) { return start.x + 0.05f * static_cast<float>(step); };
    auto heroStatus = [](int step) { return step >= 5 && step <= 7 ? StatusHero::jump : StatusHero::run; };
    for (int step = 1; step <= 24; ++step) {
        SCOPED_TRACE(step);
        PlaceHero({heroX(step), start.y, start.z});
        hero->statusHero = heroStatus(step);
        engine.Frame(kStep);
        if (step < enemy->timeDelayFollow) {
            EXPECT_FLOAT_EQ(enemy->pointNewEnemy.x, placed.x) << "nothing to replay yet";
            continue;
        }
        // The first replay comes when the buffer is full. With a timeDelayFollow of 10, step 10
        // replays step 1, and the jump of step 5 shows up at step 14.
        const int replayed = step - (enemy->timeDelayFollow - 1);
        EXPECT_FLOAT_EQ(enemy->pointNewEnemy.x, heroX(replayed) + enemy->pointX);
        EXPECT_EQ(enemy->mesRunAniNow, heroStatus(replayed));
        if (replayed == 5) {
            EXPECT_EQ(enemy->ClipPlaying(), "chaser/jump");
        }
    }

    // A revival restarts the replay: the chaser waits a full buffer before it follows again.
    enemy->ReStart(false);
    // The loop ends one step short of the first replay. The hero is now at x values from step 31
    // on, so a sample left over from before the restart would move the target away from pointX.
    for (int step = 1; step < enemy->timeDelayFollow; ++step) {
        PlaceHero({heroX(30 + step), start.y, start.z});
        engine.Frame(kStep);
        EXPECT_FLOAT_EQ(enemy->pointNewEnemy.x, enemy->pointX) << step;
    }
}

TEST_F(ChaserTest, DropsBackFiveSecondsIntoARunWithTheFarSirenAndHidesOnArrival) {
    StartRun();
    // Stage 1 is the near place, 2 the far place and 0 a catch.
    EXPECT_EQ(Modules::distanceEnemy, 1);
    float seconds = 0;
    while (Modules::distanceEnemy == 1 && seconds < 10) {
        Frames(1);
        seconds += kFrame;
        // This also runs after the frame in which the stage changes. The siren is expected one
        // frame later, after the loop.
        EXPECT_EQ(Sound(), "") << "no siren while the stage stays at " << seconds;
        EXPECT_TRUE(Shown());
    }
    EXPECT_NEAR(seconds, static_cast<float>(Modules::timeFarEnemy), 2 * kFrame);
    Frames(1);
    EXPECT_EQ(Sound(), "audioPoFar");

    // 15 units a second at the run speed, towards the far place, in sight until it gets there.
    const float before = Z();
    Frames(30);
    // The chaser falls back towards lower z, hence before minus now. At a speedGame of 1, half a
    // second makes 7.5 units.
    EXPECT_NEAR(before - Z(), 15 * Modules::speedGame * 0.5f, 0.05f);
    EXPECT_TRUE(Shown());
    const int frames = FramesUntil([&] { return !enemy->mesMoveNearFar; });
    ASSERT_GE(frames, 0);
    EXPECT_FLOAT_EQ(Z(), enemy->pointZFar);
    EXPECT_FALSE(Shown());
}

TEST_F(ChaserTest, ABumpWhileFarBringsItUpInSightAtOnceExceptOnTheBonusRoad) {
    for (const bool bonusRoad : {false, true}) {
        SCOPED_TRACE(bonusRoad);
        // The stage must be set before StartRun(), because the restart places the chaser by it: at
        // 2 it starts far away and hidden. The second pass also has to undo the bonus road and the
        // near stage of the first.
        Modules::distanceEnemy = 2;
        Modules::useBonus = false;
        StartRun();
        // Without the hero's own timer, only the test changes the stage.
        hero->CancelInvoke("UpdateFarEnemy");
        EXPECT_FLOAT_EQ(Z(), enemy->pointZFar);
        EXPECT_FALSE(Shown());
        Frames(5);
        EXPECT_EQ(Sound(), "") << "a run that starts far is quiet";

        Modules::useBonus = bonusRoad;
        Modules::distanceEnemy = 1;
        Frames(1);
        EXPECT_EQ(Sound(), "audioPoNear");
        EXPECT_EQ(Shown(), !bonusRoad);
        ASSERT_GE(FramesUntil([&] { return !enemy->mesMoveNearFar; }), 0);
        EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
        EXPECT_EQ(Shown(), !bonusRoad);
        // The siren lasts long enough to reach the next pass, where it would break the check for a
        // quiet start.
        Hush();
    }
}

TEST_F(ChaserTest, ACatchPullsItUpToTheHeroEvenWhileItDropsBack) {
    StartRun();
    Modules::distanceEnemy = 2;
    // A third of a second is about 5 units at a speedGame of 1, so the chaser is well away from
    // the near place but still moving.
    Frames(20);
    ASSERT_TRUE(enemy->mesMoveNearFar);
    ASSERT_LT(Z(), enemy->pointZNear - 1);

    hero->ColliderWithBarrier(TypeFalling::policeCatch);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    // No frame runs between the collision and this check, so the catch itself must move the
    // chaser, not a later update.
    EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
    EXPECT_TRUE(Shown());
    // Two more seconds show that the interrupted drop-back does not resume.
    Frames(120);
    EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(enemy->ClipPlaying(), "chaser/attack");
}

TEST_F(ChaserTest, TheEndOfARunPlaysItsClipOnceAndNeverAgain) {
    struct Case {
        StatusGame status;
        StatusHero hero;
        const char* clip;  // nullptr: the end waits for the hero's crash status
    };
    // The hero's crash status picks the clip, and stop ends a run just as over does. The plain
    // fall is not yet a crash status that ends the chase.
    const Case cases[] = {
        {StatusGame::over, StatusHero::fallC, "chaser/attack"},
        {StatusGame::over, StatusHero::fallA, "chaser/stun"},
        {StatusGame::over, StatusHero::fallB, "chaser/stun"},
        {StatusGame::stop, StatusHero::fallB, "chaser/stun"},
        {StatusGame::over, StatusHero::fall, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip ? c.clip : "none") + " for " + Json(c.hero).dump());
        // The case before leaves the game over or stopped, so play is restored before the restart.
        Modules::statusGame = StatusGame::play;
        StartRun();
        Frames(30);
        // Dropping all the hero's pending calls keeps a delayed one from changing the status set
        // on the next line.
        hero->CancelInvoke();
        hero->statusHero = c.hero;
        Modules::statusGame = c.status;
        Frames(1);
        if (!c.clip) {
            // Earlier cases set overGame, so this also shows that a restart clears it.
            EXPECT_FALSE(enemy->overGame);
            EXPECT_NE(enemy->ClipPlaying(), "chaser/stun");
            continue;
        }
        EXPECT_TRUE(enemy->overGame);
        EXPECT_EQ(enemy->ClipPlaying(), c.clip);
        // Once over, the clip is not started again and no run cycle takes its place.
        bool ended = false;
        // Five seconds are enough for the clip to run out. The first frame without it sets ended,
        // and from then on any clip at all fails the test.
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            const std::string now = enemy->ClipPlaying();
            if (ended) {
                ASSERT_EQ(now, "") << "frame " << i;
            } else if (now != c.clip) {
                ASSERT_EQ(now, "") << "frame " << i;
                ended = true;
            }
        }
        // A clip that looped would pass every check inside the loop and fail only here.
        EXPECT_TRUE(ended);
    }
}

TEST_F(ChaserTest, LongFramesSnapOntoTheFollowTarget) {
    struct Case {
        float frame;
        float share;  // of the way to the target covered in that frame
    };
    // The shares fit 20 times the frame time, capped at 1: 0.02 gives 0.4, 0.05 gives 1, and 0.1
    // would give 2 but stops at the target.
    for (const Case c : {Case{0.02f, 0.4f}, Case{0.05f, 1}, Case{0.1f, 1}}) {
        SCOPED_TRACE(c.frame);
        StartRun();
        const Vec3 from = chaser->transform().position();
        // Just after a restart there is nothing to replay, so the target set by hand survives the
        // frame. In the 0.02 case the chaser covers 1.6 of the 4 units sideways and 0.8 of the 2
        // upwards.
        enemy->pointNewEnemy = from + Vec3{4, 2, 0};
        engine.Frame(c.frame);
        const Vec3 at = chaser->transform().position();
        EXPECT_NEAR(at.x - from.x, 4 * c.share, 1e-4f);
        EXPECT_NEAR(at.y - from.y, 2 * c.share, 1e-4f);
        EXPECT_FLOAT_EQ(at.z, from.z);
    }
}

TEST_F(ChaserTest, MenuClipsReportTheirLengthAtTheSpeedAsked) {
    const float length = enemy->aniIdleStart->length;
    // The length returned is playing time, so a 3 second clip at speed 2 reports 1.5.
    EXPECT_FLOAT_EQ(enemy->CallAniMenu(enemy->aniIdleStart, 2), length / 2);
    EXPECT_EQ(enemy->ClipPlaying(), "chaser/idleStart");
    EXPECT_FLOAT_EQ(enemy->aniEnemy->State(enemy->aniIdleStart)->speed, 2);
    // A null clip and a speed of 0 both report 0, the latter in place of a division by zero.
    EXPECT_EQ(enemy->CallAniMenu(AnimationClipRef(), 1), 0);
    EXPECT_EQ(enemy->CallAniMenu(enemy->aniRun, 0), 0) << "a clip that would never end";
}

TEST_F(ChaserTest, TheDumpTellsStagePlaceAndClip) {
    StartRun();
    Frames(2);
    Json section;
    for (const auto& [name, writer] : engine.dumpSections()) {
        if (name == "chaser") section = writer();
    }
    // A section that was not found leaves the Json null, which fails here before its fields are
    // read.
    ASSERT_TRUE(section.is_object());
    EXPECT_EQ(section["stage"], 1);
    EXPECT_FLOAT_EQ(section["position"][2].get<float>(), enemy->pointZNear);
    EXPECT_EQ(section["clip"], "chaser/run");
    EXPECT_EQ(section["shown"], true);
    engine.DestroyImmediate(chaser);
    for (const auto& [name, writer] : engine.dumpSections()) {
        if (name == "chaser") {
            // The writer stays registered after the chaser is destroyed and has to answer null
            // instead of reading it.
            EXPECT_TRUE(writer().is_null());
        }
    }
}

}  // namespace
}  // namespace tb::testing
