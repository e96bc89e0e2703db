/*
 * Puts the hero through moves and direct animation calls, then reads back which clip plays, how
 * fast, and which run kind is recorded. Two values are told apart: typeAniRun is the cycle to run
 * with, while mesAniRunNow is the animation last started. Tests that chain moves wait for the
 * basic run cycle between them, because the next move is meant to start from it. Power, skis and
 * magnet are set directly as flags in Modules.
 */
#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// A clip without a state gives -1, which matches no expected speed, so a missing clip fails the
// comparison instead of crashing.
float SpeedOf(const HeroController& hero, const std::string& clip) {
    const AnimationState* s = hero.aniHero->State(clip);
    return s ? s->speed : -1;
}

TEST_F(HeroTest, AnimationSpeedsFollowTheRunSpeedWithTheRunCycleCapped) {
    Load();
    ASSERT_EQ(hero->numSpeedAni, 3.0f);
    EXPECT_EQ(hero->ClipPlaying(), "hero/runNormal");
    EXPECT_FLOAT_EQ(SpeedOf(*hero, "hero/runNormal"), 1.75f);  // 3 × 1 capped at maxSpeedAni

    hero->MoveLeft(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);
    // With numSpeedAni at 3, the side step plays at 0.75 times that value, the normal jump at 1.75
    // times and the power jump at 2 times; the cap of 1.75 holds for the run cycle alone.
    EXPECT_FLOAT_EQ(SpeedOf(*hero, "hero/moveNormalLeft"), 2.25f);
    FramesUntil([&] { return hero->CheckAniRunBasic(); });

    hero->MoveUp(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    EXPECT_FLOAT_EQ(SpeedOf(*hero, hero->ClipPlaying()), 5.25f);
    // The pose and the jump can end at different moments, so both are awaited before the power
    // jump starts.
    FramesUntil([&] { return hero->doneJumpHero && hero->CheckAniRunBasic(); });

    Modules::usePower = true;
    hero->MoveUp(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpPower);
    EXPECT_FLOAT_EQ(SpeedOf(*hero, "hero/jumpPower"), 6.0f);
    EXPECT_EQ(hero->aniHero->State("hero/jumpPower")->wrapMode, WrapMode::loop);
}

TEST_F(HeroTest, AJumpPoseHoldsUntilTheLandingBringsBackTheRunCycle) {
    Load();
    Modules::usePower = true;  // the looping pose, so only the landing can end it
    hero->MoveUp(true);
    FramesUntil([&] { return hero->checkFalling; });
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpPower);
    FramesUntil([&] { return hero->doneJumpHero && !hero->checkFalling; });
    // One more frame lets the run cycle replace the pose after the landing is noticed.
    Frames(1);
    EXPECT_EQ(hero->ClipPlaying(), "hero/runNormal");
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(HeroTest, RunKindChangesSwapTheCycleAndTheTrampolineKeepsItsOwn) {
    Load();
    struct Case {
        TypeAniRun from;
        void (*change)(HeroController&);
        TypeAniRun to;
    };
    // The jumper row is the exception: adding a magnet leaves its kind unchanged. Removing skis
    // keeps the magnet, so runSkisMagnet becomes runMagnet and not runNormal.
    const Case cases[] = {
        {TypeAniRun::runNormal, [](HeroController& h) { h.SetAniAddMagnet(); }, TypeAniRun::runMagnet},
        {TypeAniRun::runSkis, [](HeroController& h) { h.SetAniAddMagnet(); }, TypeAniRun::runSkisMagnet},
        {TypeAniRun::runJumper, [](HeroController& h) { h.SetAniAddMagnet(); }, TypeAniRun::runJumper},
        {TypeAniRun::runCableMagnet, [](HeroController& h) { h.SetAniRemoveMagnet(); }, TypeAniRun::runCable},
        {TypeAniRun::runSkisMagnet, [](HeroController& h) { h.SetAniRemoveSkis(); }, TypeAniRun::runMagnet},
    };
    for (const Case& c : cases) {
        hero->typeAniRun = c.from;
        c.change(*hero);
        EXPECT_EQ(hero->typeAniRun, c.to);
    }
    hero->typeAniRun = TypeAniRun::runSkis;
    Modules::useSkis = true;
    Modules::useMagnet = true;
    // After a fall the kind is worked out from the active items: both flags are set, so plain skis
    // become skis with magnet.
    hero->SetAniAfterFall();
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkisMagnet);
}

TEST_F(HeroTest, AFallWithoutAClipStillSaysFalling) {
    Load();
    hero->typeAniRun = TypeAniRun::runRocket;  // no fall clip for this kind
    const TypeAniRun before = hero->mesAniRunNow;
    hero->SetAniFalling();
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_EQ(hero->mesAniRunNow, before);
}

TEST_F(HeroTest, MenuAnimationsReportTheirPlayTimeAndMissingClipsDoNothing) {
    Load();
    // The reported time is the clip length divided by the speed, so speed 2 gives half the length.
    EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniOhNoMenu, 2, false),
                    hero->aniHero->State("hero/ohNoMenu")->length() / 2);
    EXPECT_EQ(hero->CallAniMenu(AnimationClipRef{}, 1, true), 0.0f);
    const TypeAniRun before = hero->mesAniRunNow;
    // With an empty clip the requested dieFront must not be recorded, or the hero would claim an
    // animation that is not playing.
    hero->CallAniNew(AnimationClipRef{}, TypeAniRun::dieFront, false, 1, 0, -1);
    EXPECT_EQ(hero->mesAniRunNow, before);
}

}  // namespace
}  // namespace tb::testing
