// The balloon ride in the game scene as it ships, over the real track: the pick-up of the track's
// balloon, one scene change at the top, the descent, the run again once the landing clip is over,
// and the balloon gone three seconds after the landing.

#include "platform/automation/StateDump.h"
#include "run/ItemInformation.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class BalloonRide : public DialogsTest {
protected:
    Json Chunks() { return DumpState(engine)["chunks"]; }
    float HeroY() const { return Hero()->transform().position().y; }
};

TEST_F(BalloonRide, OneSceneChangeTheDescentThePlayAfterTheLandingAndTheBalloonGone) {
    StartShippedRun();
    ASSERT_FALSE(HasFatalFailure());
    Steps(20);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);

    GameObject* item =
        engine.Instantiate(*engine.Template("track/Balloon"), hero->transform().position(), Quat::Identity());
    ASSERT_NE(item, nullptr);
    item->GetComponent<ItemInformation>()->CallStart();
    ASSERT_GE(FramesUntil([&] { return Modules::statusGame == StatusGame::flyScene; }, 10), 0);
    GameObject* balloon = hero->myHotAirBalloon.Get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->parent(), hero->gameObject());
    EXPECT_FALSE(item->activeSelf());

    // Up, the scene switched once at the top, the hold, then down to the ground; the scene is
    // watched every frame so that a second switch would show.
    const Json before = Chunks()["scene"];
    int changes = 0;
    Json scene = before;
    float top = 0, lowestAfterTop = 1e9f;
    bool released = false;
    auto watch = [&] {
        const Json now = Chunks()["scene"];
        if (now != scene) ++changes;
        scene = now;
        top = std::max(top, HeroY());
        if (top >= hero->balloonHeight - 1e-3f && !hero->mesFlyBalloon) released = true;
        if (released) lowestAfterTop = std::min(lowestAfterTop, HeroY());
    };
    auto landed = [&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; };
    for (int i = 0; i < 60 * 30 && !landed(); ++i) {
        engine.Frame(kFrame);
        watch();
    }
    ASSERT_TRUE(landed()) << "no landing; the hero is at y " << HeroY();
    EXPECT_NEAR(top, hero->balloonHeight, 1e-3f);
    EXPECT_TRUE(released);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(scene, before);
    EXPECT_LT(HeroY(), 10.0f) << "the landing is on the track, not at the top";
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene) << "the run waits for the landing clip";

    // The balloon stays on the ground where it came down, the hero runs on once the clip is over.
    EXPECT_NE(balloon->parent(), hero->gameObject());
    int toPlay = 0;
    for (; toPlay < 60 * 5 && Modules::statusGame != StatusGame::play; ++toPlay) {
        engine.Frame(kFrame);
        watch();
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(hero->CheckAniRunBasic());
    EXPECT_TRUE(hero->myHotAirBalloon) << "still there right after the landing clip";

    // Gone three seconds after the landing, with the scene left as it was.
    const int rest = 3 * 60 - toPlay;
    if (rest > 2) Frames(rest - 2);
    EXPECT_TRUE(hero->myHotAirBalloon) << "gone before three seconds";
    Frames(4);
    EXPECT_FALSE(hero->myHotAirBalloon);
    EXPECT_EQ(Chunks()["scene"], scene);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace tb::testing
