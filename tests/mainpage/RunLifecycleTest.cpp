// The main page's run lifecycle on the game scene: the menu, the start transition and animation,
// the run HUD, the back key by status, the boost buttons, a swipe reaching the hero, and the way
// back to the menu.

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "run/CameraController.h"
#include "state/SaveLoadData.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb {
namespace {

using testing::MainPageTest;

TEST_F(MainPageTest, TheMenuShowsTheHeroFacingTheCameraOnItsBoardWithTheChaserAndThePoliceCar) {
    Load();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_FALSE(Shown(page->containUIPlay));
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(Hero()->gameObject()->parent(), page->containMainGame.Get());
    EXPECT_NEAR(Hero()->transform().eulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(Hero()->transform().position().y, Modules::pointHeroTerrain + 0.3f,
                0.02f);  // settling on the track
    ASSERT_TRUE(page->createEnemyLeft);
    EXPECT_TRUE(page->carPolice);
    EXPECT_EQ(page->textTotalSkis->text, std::to_string(Modules::totalSkis));
    // Published for the other subsystems.
    EXPECT_EQ(Modules::panelGameGuide, page->panelGameGuide);
    EXPECT_EQ(Modules::textScorePlay, page->textScorePlay);
}

TEST_F(MainPageTest, TheStartHoldsStatusStartForTheStartAnimationThenPlaysWithTheHeroAtItsTarget) {
    Load();
    const Vec3 menuPlace = Hero()->transform().position();
    ASSERT_TRUE(UISystem::Of(engine)->Click("TapToPlay"));
    Frames(1);
    EXPECT_FALSE(Shown(page->containUIMenu));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);  // the camera swings first

    ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::start; }), 0);
    const double startedAt = engine.time.time;
    EXPECT_GT(page->timeAniStart, 0.5f);  // the hero's oh-no clip
    EXPECT_NEAR(Hero()->transform().eulerAngles().y, 0, 1e-3);
    EXPECT_LT(Hero()->transform().position().z, menuPlace.z);  // set back to walk in

    // The back key opens nothing during the start.
    GameObject* pause = engine.CreateObject("PauseBox");
    GameObject* settings = engine.CreateObject("SettingBox");
    pause->SetActive(false);
    settings->SetActive(false);
    page->mesPauseGame = pause;
    page->mesSetting = settings;
    PressBack();
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(settings->activeSelf());

    ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
    const double inStart = engine.time.time - startedAt;
    EXPECT_GE(inStart + 1e-4, page->timeAniStart);
    EXPECT_LE(inStart, page->timeAniStart + 2 * kFrame);
    // Back where it stood when the start began, right in front of the camera's run framing.
    const Vec3 at = Hero()->transform().position();
    EXPECT_FLOAT_EQ(at.x, page->pointHeroTarget.x);
    EXPECT_FLOAT_EQ(at.z, page->pointHeroTarget.z);
    EXPECT_NEAR(at.y, page->pointHeroTarget.y, 0.05f);
    EXPECT_NEAR(at.z, menuPlace.z, 1e-4);
    EXPECT_TRUE(Shown(page->containUIPlay));
    // A fresh store has the tutorial to do: its first hint, the chaser far, no head-start ride.
    EXPECT_TRUE(Shown(page->panelGameGuide));
    EXPECT_EQ(page->panelGameGuide->Find("TextGuide")->GetComponent<Text>()->text, "Swipe left");
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::allowUseHoverbike);

    // In play the back key pauses; the police car goes 5 s after the start.
    PressBack();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(settings->activeSelf());
    pause->SetActive(false);
    Frames(static_cast<int>(5 / kFrame));
    EXPECT_FALSE(page->carPolice->activeSelf());

    // Back in the menu the back key opens the settings.
    page->ResetGame();
    Frames(1);
    PressBack();
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
}

TEST_F(MainPageTest, ASwipeOnTheInputAreaMovesTheHeroOneLane) {
    Load();
    StartRun();
    Frames(10);
    // A drag of 150 pixels to the left on the 480 × 800 screen, well past the 48 needed.
    InputState& input = engine.input();
    input.QueueTouch(0, TouchPhase::began, {240, 300});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        input.QueueTouch(0, TouchPhase::moved, {240 - 30.0f * static_cast<float>(i), 300});
        Frames(1);
    }
    input.QueueTouch(0, TouchPhase::ended, {90, 300});
    Frames(1);
    EXPECT_EQ(Hero()->numberLaneNew, -1);
    Frames(60);
    EXPECT_NEAR(Hero()->transform().position().x, -5, 1e-3);
    EXPECT_EQ(Modules::stepGuide, 1);  // the tutorial goes on to its next swipe
}

TEST_F(MainPageTest, BoostButtonsAreMadeForTheOwnedBoostsAtHeightsZeroAndOneHundredTwenty) {
    Load();
    Modules::iconHeadStart.texture = "iconHeadStart";
    Modules::iconScoreBooster.texture = "iconScoreBooster";
    struct Case {
        int heads, boosters;
        std::vector<std::pair<float, std::string>> buttons;  // local height and icon, in order
    };
    const Case cases[] = {
        {0, 0, {}},
        {2, 0, {{0, "iconHeadStart"}}},
        {0, 1, {{0, "iconScoreBooster"}}},
        {3, 2, {{0, "iconHeadStart"}, {120, "iconScoreBooster"}}},
    };
    for (const Case& c : cases) {
        Modules::totalHeadStart = c.heads;
        Modules::totalScoreBooster = c.boosters;
        page->ReCreateButtonItemBuys();
        Frames(1);
        const auto& made = page->containButtonBuy->children();
        ASSERT_EQ(made.size(), c.buttons.size()) << c.heads << " heads, " << c.boosters << " boosters";
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_FLOAT_EQ(made[i]->transform().localPosition().y, c.buttons[i].first);
            EXPECT_EQ(Modules::GetChildObject(made[i], "Icon")->GetComponent<Image>()->sprite.texture,
                      c.buttons[i].second);
            const int count = c.buttons[i].second == "iconHeadStart" ? c.heads : c.boosters;
            EXPECT_EQ(Modules::GetChildObject(made[i], "Number")->GetComponent<Text>()->text,
                      std::to_string(count));
        }
    }
}

TEST_F(MainPageTest, ResetBringsTheMenuBackWithANewHeroAndTheCameraWaitingForTheNextSwing) {
    Load();
    StartRun();
    Frames(30);
    const GameObject* runHero = Modules::mainCharacter.Get();
    page->ResetGame();
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_FALSE(Shown(page->containUIPlay));
    EXPECT_FALSE(Shown(page->panelHighScoreNow));
    ASSERT_NE(Hero(), nullptr);
    EXPECT_NE(Hero()->gameObject(), runHero);
    EXPECT_NEAR(Hero()->transform().eulerAngles().y, 180, 1e-3);
    EXPECT_EQ(page->containButtonBuy->childCount(), 0);
    EXPECT_TRUE(camera->GetComponent<Animator>()->enabled());
    EXPECT_EQ(camera->GetComponent<Animator>()->currentStateName(), "CameraMenu");
    EXPECT_FALSE(camera->GetComponent<CameraController>()->mesStartFollow);

    // And a second run starts the same way.
    StartRun();
    EXPECT_TRUE(Shown(page->containUIPlay));
}

TEST_F(MainPageTest, ASavedHeroThatNoTemplateHasGivesWayToTheDefaultHero) {
    for (const std::string& saved : {std::string("999"), std::string(5000, 'x')}) {
        SCOPED_TRACE(saved.substr(0, 10));
        Modules::codeHeroUse = saved;
        Load();
        ASSERT_NE(Hero(), nullptr);
        EXPECT_EQ(Hero()->idHero, "001");
        EXPECT_EQ(Modules::codeHeroUse, "001");
        EXPECT_EQ(SaveLoadData::LoadData("SaveBodyHero", true), "001");
        EXPECT_LT(Log::LastLine().size(), 200u) << "long values are cut in the log";
        // And a run starts.
        StartRun();
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
}

TEST_F(MainPageTest, TheMenuCountsTheBoardAndKeyTotalsUpWithAnAddedAmount) {
    Modules::totalSkis = 5;
    Modules::totalKey = 3;
    Load();
    const Text* boards = page->textSkis.Get();
    EXPECT_EQ(boards->text, "0");
    Frames(static_cast<int>(2.1f / kFrame));
    EXPECT_EQ(page->parentSkis->childCount(), 1);  // the +5
    Frames(static_cast<int>(0.3f / kFrame));
    EXPECT_EQ(boards->text, "5");
    EXPECT_EQ(page->textKey->text, "3");
    // Only in the menu.
    StartRun();
    Modules::totalSkis = 7;
    Frames(static_cast<int>(2.5f / kFrame));
    EXPECT_EQ(boards->text, "5");
}

}  // namespace
}  // namespace tb
