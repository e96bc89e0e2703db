// The active goal during runs, on the game scene as it ships: the HUD counter and letters, the
// counting of the hero's pick-ups of the track's mission items and letters, and the rewards with
// their pop-up, their caps and their saving.

#include <gtest/gtest.h>

#include <set>

#include "flow/ButtonItemBuy.h"
#include "missions/GoalProgress.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "server/scores/Validation.h"
#include "state/ListChallengeClass.h"
#include "tests/missions/GoalsFixture.h"

namespace tb::testing {
namespace {

// The two colours a HUD letter may have: yellow once it is collected, dark blue while it is still
// to come. HudLetters reports a failure for any third colour.
constexpr Color kYellow{1, 0.92f, 0.016f, 1};
constexpr Color kDarkBlue{0, 40.0f / 255, 70.0f / 255, 1};

// Each test puts a goal string straight into Modules, loads the scene and then plays. The helpers
// here read the panels as the player would see them, so a test checks both the stored totals and
// what is shown.
class GoalRun : public GoalsTest {
protected:
    // The name is looked up twice, first in the panel and then inside the object found, because
    // the label with the count sits in an object of the same name.
    std::string HudCount() const {
        GameObject* outer = Modules::GetChildObject(Modules::panelMissions.Get(), "TextMissions");
        return Label(outer, "TextMissions");
    }
    std::string PopUpAmount() const { return Label(Modules::panelBonus.Get(), "Amount"); }
    std::string PopUpIcon() const {
        GameObject* icon = Modules::GetChildObject(Modules::panelBonus.Get(), "Icon");
        return icon ? icon->GetComponent<Image>()->sprite.texture : "<none>";
    }
    // The HUD's letters in order, each with whether it shows as collected.
    std::vector<std::pair<std::string, bool>> HudLetters() const {
        std::vector<std::pair<std::string, bool>> out;
        GameObject* content = Modules::GetChildObject(Modules::panelChallenge.Get(), "Content");
        for (GameObject* child : content->children()) {
            // An object marked for destruction can still be in the list of children. Counting it
            // would mix letters of an earlier build of the row with the current ones.
            if (child->isDestroying()) continue;
            const Text* t = child->GetComponent<Text>();
            // A failed expectation does not end the helper: a letter in an unknown colour is
            // reported and then listed as not collected.
            EXPECT_TRUE(t->color == kYellow || t->color == kDarkBlue) << t->text;
            out.emplace_back(t->text, t->color == kYellow);
        }
        return out;
    }
    // Ends a run with its goal unfinished. The status is set before the page resets, and the
    // frames after it let the reset take effect before the next run starts.
    void EndAndReset() {
        Modules::statusGame = StatusGame::over;
        page->ResetGame();
        Frames(2);
    }
};

TEST_F(GoalRun, ThreeItemsInOneRunCompleteTheMissionAndPayRoundedCoins) {
    const std::string goal = "a;b;2;3;0;250";
    Modules::dataMissionsUse = goal;
    // Saved up front, so that the empty value read from the save at the end is a change made by
    // completing the mission.
    Modules::SaveDataMissions();
    Modules::totalCoin = 1000;
    LoadGame();
    StartRun();
    ASSERT_TRUE(Shown(Modules::panelMissions));
    EXPECT_EQ(HudCount(), "0/3");
    GameObject* icon = Modules::GetChildObject(Modules::panelMissions.Get(), "IconMissions");
    EXPECT_EQ(icon->GetComponent<Image>()->sprite.texture, Modules::listMissions[2].icon.texture);

    PickUp("track/MissionItem");
    PickUp("track/MissionItem");
    EXPECT_EQ(HudCount(), "2/3");
    EXPECT_TRUE(Shown(Modules::panelMissions));
    EXPECT_FALSE(Shown(Modules::panelBonus));
    EXPECT_EQ(Modules::totalCoin, 1000);

    PickUp("track/MissionItem");
    // 250 is 2.5 hundreds; the tie goes to the even 2, so 200 coins are added to the 1000.
    EXPECT_EQ(Modules::totalCoin, 1200) << "250 rounds half to even: 200";
    EXPECT_TRUE(Shown(Modules::panelBonus));
    EXPECT_EQ(PopUpAmount(), "x200");
    EXPECT_EQ(PopUpIcon(), "iconCoin");
    EXPECT_FALSE(Shown(Modules::panelMissions));
    EXPECT_EQ(Modules::dataMissionsUse, "");
    // With this flag down and the goal kept as the old one, the dialog refuses the same goal for
    // the rest of the day.
    EXPECT_FALSE(Modules::newMissions);
    // The pop-up hides itself.
    Steps(150);
    EXPECT_FALSE(Shown(Modules::panelBonus));
    // A fourth item, placed before the third was taken, pays nothing more.
    goals::CountMissionItem();
    EXPECT_EQ(Modules::totalCoin, 1200);

    EXPECT_EQ(Saved("SaveCoin"), "1200");
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    EXPECT_EQ(Saved("SaveDataMissionsOld"), goal);
}

TEST_F(GoalRun, ItemsOfTwoRunsDoNotAddUp) {
    Modules::dataMissionsUse = "a;b;2;3;1;5";
    Modules::totalKey = 0;
    LoadGame();
    // Two items in each run make four in all, enough for the three required if the count were
    // carried over. The reset must bring it back to 0/3.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        StartRun();
        EXPECT_EQ(HudCount(), "0/3");
        PickUp("track/MissionItem");
        PickUp("track/MissionItem");
        EXPECT_EQ(HudCount(), "2/3");
        EndAndReset();
    }
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::dataMissionsUse, "a;b;2;3;1;5");
}

TEST_F(GoalRun, LettersCountOnlyInTheirOrder) {
    const std::string goal = "x;y;BUS;1;1,3";
    Modules::dataChallengeUse = goal;
    Modules::totalKey = 4;
    // A fixed seed makes the drawn reward repeatable. It is set before loading because resets draw
    // the amount.
    Random::Seed(7);
    LoadGame();
    StartRun();
    // Kept now, since another reset would draw again. The upper bound is excluded, so "1,3" gives
    // 1 or 2.
    const int amount = Modules::totalBonusChallenge;
    ASSERT_TRUE(amount == 1 || amount == 2) << amount;
    EXPECT_TRUE(Shown(Modules::panelChallenge)) << "shown at the start of play";
    using L = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(HudLetters(), (L{{"B", false}, {"U", false}, {"S", false}}));
    Steps(110);
    EXPECT_FALSE(Shown(Modules::panelChallenge)) << "hidden 2 s later";

    // Two letters placed while none was collected are both the B.
    GameObject* first = PlaceLetter();
    GameObject* second = PlaceLetter();
    EXPECT_EQ(first->GetComponent<ItemInformation>()->valueText, "B");
    EXPECT_EQ(second->GetComponent<ItemInformation>()->valueText, "B");
    RunInto(first);
    EXPECT_EQ(HudLetters(), (L{{"B", true}, {"U", false}, {"S", false}}));
    EXPECT_TRUE(Shown(Modules::panelChallenge));
    RunInto(second);
    EXPECT_EQ(Modules::listTextColect, (std::vector<std::string>{"B"})) << "the second B is ignored";

    // Placed only after the B was taken, so it receives the next letter of the word.
    GameObject* u = PlaceLetter();
    EXPECT_EQ(u->GetComponent<ItemInformation>()->valueText, "U");
    RunInto(u);
    EXPECT_EQ(HudLetters(), (L{{"B", true}, {"U", true}, {"S", false}}));
    EXPECT_EQ(Modules::totalKey, 4);
    // The S completes the word and pays. Keys are added as drawn, without the rounding that coins
    // get.
    RunInto(PlaceLetter());
    EXPECT_EQ(Modules::totalKey, 4 + amount);
    EXPECT_EQ(PopUpAmount(), "x" + std::to_string(amount));
    EXPECT_EQ(PopUpIcon(), "iconKey");
    EXPECT_FALSE(Shown(Modules::panelChallenge));
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_EQ(Saved("SaveKey"), std::to_string(4 + amount));
    EXPECT_EQ(Saved("SaveDataChallenge"), "");
    EXPECT_EQ(Saved("SaveDataChallengeOld"), goal);
}

TEST_F(GoalRun, ChallengeAmountsAreDrawnFromTheRangeAtEveryReset) {
    LoadGame();
    struct Case {
        const char* goal;
        std::set<int> amounts;
    };
    // Equal bounds are a case of their own: "5,5" must give 5, although an excluded upper bound
    // would leave nothing to draw from.
    for (const Case& c : {Case{"x;y;BUS;1;1,3", {1, 2}}, Case{"x;y;BUS;1;5,5", {5}}}) {
        SCOPED_TRACE(c.goal);
        std::set<int> seen;
        // With 200 draws, missing one of two equally likely amounts is practically impossible, so
        // the set seen can be compared exactly.
        for (int i = 0; i < 200; ++i) {
            Modules::dataChallengeUse = c.goal;
            goals::ResetChallenge();
            seen.insert(Modules::totalBonusChallenge);
        }
        EXPECT_EQ(seen, c.amounts);
    }
}

// Each row pays one reward on top of a given total. 40 coins round to no hundreds and are raised
// to 100; 350 is 3.5 hundreds and goes to the even 4. 9990 boards plus 20 stop at 9999, so the
// pop-up says 9; a total already at its cap pays x0 and still completes the goal.
TEST_F(GoalRun, RewardsFollowTheirRulesAndCaps) {
    LoadGame();
    StartRun();
    struct Case {
        int kind;
        int amount;
        int before;
        int after;
        const char* shown;
        const char* icon;
    };
    // The pop-up shows what was paid: coins in whole hundreds, at least one; the others up to
    // their caps.
    const Case cases[] = {
        {0, 40, 0, 100, "x100", "iconCoin"},         {0, 350, 0, 400, "x400", "iconCoin"},
        {0, 250, 0, 200, "x200", "iconCoin"},        {1, 7, 3, 10, "x7", "iconKey"},
        {2, 20, 9990, 9999, "x9", "iconHoverboard"}, {3, 5, 8, 10, "x2", "iconHeadStart"},
        {4, 3, 6, 7, "x1", "iconScoreBooster"},      {4, 3, 7, 7, "x0", "iconScoreBooster"},
    };
    // Indexed by the reward kind of the goal string, so the order must stay 0 coins, 1 keys, 2
    // hoverboards, 3 head starts, 4 score boosters.
    int* totals[] = {&Modules::totalCoin, &Modules::totalKey, &Modules::totalSkis, &Modules::totalHeadStart,
                     &Modules::totalScoreBooster};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " amount " + std::to_string(c.amount));
        *totals[c.kind] = c.before;
        // One item of kind 0 is enough, so the single pick-up below completes the goal.
        Modules::dataMissionsUse = "a;b;0;1;" + std::to_string(c.kind) + ";" + std::to_string(c.amount);
        // The run has already started, so the new goal must be taken into the run counters by hand
        // before an item is placed.
        goals::ResetMissions();
        PickUp("track/MissionItem");
        EXPECT_EQ(*totals[c.kind], c.after);
        EXPECT_EQ(PopUpAmount(), c.shown);
        EXPECT_EQ(PopUpIcon(), c.icon);
        if (c.kind == 3 || c.kind == 4) {
            // The boost buttons are made again with the new totals.
            Frames(1);
            const char* code = c.kind == 3 ? "headStart" : "scoreBooster";
            // Exactly one button may carry the code: two would mean the old one stayed beside the
            // new, none that it was not made again.
            int buttons = 0;
            for (GameObject* button : page->containButtonBuy->children()) {
                auto* buy = button->GetComponent<ButtonItemBuy>();
                if (!buy || buy->codeItem != code) continue;
                ++buttons;
                EXPECT_EQ(Label(button, "Number"), std::to_string(c.after));
            }
            EXPECT_EQ(buttons, 1);
        }
    }
    // The saved values are those left by the last row of each kind, which are the caps.
    EXPECT_EQ(Saved("SaveHeadStart"), "10");
    EXPECT_EQ(Saved("SaveScoreBooster"), "7");
    EXPECT_EQ(Saved("SaveSkis"), "9999");
}

TEST_F(GoalRun, ASavedGoalTheGameCannotUseReadsAsNone) {
    Modules::dataMissionsUse = "a;b;9;3;0;250";   // no ninth item kind
    Modules::dataChallengeUse = "x;y;B-S;1;1,3";  // no track model for "-"
    // Both bad goals are also written to the save, to show that they are cleared there and not
    // only in memory.
    Modules::SaveDataMissions();
    Modules::SaveDataChallenge();
    LoadGame();
    StartRun();
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_FALSE(Shown(Modules::panelMissions));
    EXPECT_FALSE(Shown(Modules::panelChallenge));
    // Built by hand because PickUp requires the item to stay active once placed, and here it must
    // hide.
    GameObject* item = engine.Instantiate(*engine.Template("track/MissionItem"));
    item->GetComponent<ItemInformation>()->CallStart();
    EXPECT_FALSE(item->activeSelf()) << "no mission, no mission items";
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    EXPECT_EQ(Saved("SaveDataChallenge"), "");
}

// The score server makes goals only of the item kinds and letters the game has models for: its
// defaults are the loading screen's lists, in their order.
TEST_F(GoalRun, TheScoreServersDefaultGoalRulesAreTheScenesLists) {
    LoadGame();
    const scores::GoalRules rules;
    // A goal names its item by its index in this list, so a server with more kinds than the list
    // has entries could send goals the game refuses.
    EXPECT_EQ(Modules::listMissions.size(), static_cast<size_t>(rules.missionKinds));
    std::string letters;
    for (const ListChallengeClass& entry : Modules::listChallenge) {
        EXPECT_TRUE(entry.model) << entry.value;
        // Joined in list order, so a missing, added or moved letter makes the strings differ.
        letters += entry.value;
    }
    EXPECT_EQ(letters, rules.letters);
    for (const ListMissionsClass& entry : Modules::listMissions) {
        EXPECT_TRUE(entry.model);
        EXPECT_FALSE(entry.icon.texture.empty());
    }
}

}  // namespace
}  // namespace tb::testing
