// The mission and challenge dialogs of the menu, on the game scene as it ships, fetching from a real
// score server on loopback: the goal taken at once while the game still takes goals by itself,
// offered and applied after that, cancelled and fetched again, refused when it was completed today,
// offered again on a later day, and the no-content state when nothing can be had.

#include <gtest/gtest.h>

#include "missions/GoalProgress.h"
#include "tests/missions/GoalsFixture.h"

namespace tb::testing {
namespace {

const std::string kMission = "20270102;event;2;3;0;250";
const std::string kChallenge = "20270102;event;BUS;1;1,3";
const std::string kGoals = "default mission " + kMission + "\ndefault challenge " + kChallenge + "\n";

class GoalDialog : public GoalsTest {
protected:
    bool Open(const Handle<GameObject>& box) const { return box && box->activeSelf(); }
    std::string Button(const tb::GoalDialog& d) const { return TextOf(d.textApplyCancel); }
    Color ButtonColor(const tb::GoalDialog& d) const { return d.imageButApplyCancel->color; }
    const std::string& Text(const TextList& list) const {
        return list[static_cast<size_t>(Modules::indexLanguage)];
    }
};

TEST_F(GoalDialog, TheFirstFetchedGoalsAreTakenAtOnceAndShownActive) {
    UseServer(kGoals);
    LoadGame();
    // The menu's reset asks for both goals; the game still takes them by itself.
    ASSERT_TRUE(
        FetchUntil([] { return !Modules::dataMissionsUse.empty() && !Modules::dataChallengeUse.empty(); }));
    EXPECT_EQ(Modules::dataMissionsUse, kMission);
    EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
    EXPECT_EQ(Saved("SaveDataMissions"), kMission);
    EXPECT_EQ(Saved("SaveDataChallenge"), kChallenge);
    EXPECT_FALSE(Modules::autoGetMissions);

    OpenDialog("Missions");
    ASSERT_TRUE(Open(page->missionsBox));
    EXPECT_EQ(TextOf(missions->textTitle), "MISSIONS");
    EXPECT_EQ(TextOf(missions->textInfo), "Collect items");
    EXPECT_EQ(TextOf(missions->numRequire), "x3");
    EXPECT_EQ(TextOf(missions->numResult), "x250");
    EXPECT_EQ(missions->iconRequire->sprite.texture, Modules::listMissions[2].icon.texture);
    EXPECT_EQ(missions->iconResult->sprite.texture, "iconCoin");
    EXPECT_FALSE(TextShown(missions->textNoContent));
    EXPECT_EQ(Button(*missions), "Cancel");
    EXPECT_EQ(ButtonColor(*missions), missions->colorCancel);
    ASSERT_TRUE(Click("ButtonClose"));
    Frames(30);
    EXPECT_FALSE(Open(page->missionsBox));

    OpenDialog("Challenge");
    ASSERT_TRUE(Open(page->challengeBox));
    EXPECT_EQ(TextOf(challenge->textValueText), "BUS");
    EXPECT_EQ(TextOf(challenge->textInfo), "Collect letters");
    EXPECT_EQ(Button(*challenge), "Cancel");
    PressBack();
    Frames(30);
    EXPECT_FALSE(Open(page->challengeBox)) << "the back key closes it";
    EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
}

TEST_F(GoalDialog, AnOfferedGoalIsAppliedAndACancelledOneFetchedAgainInAnyLanguage) {
    UseServer(kGoals);
    Modules::autoGetMissions = false;
    Modules::indexLanguage = 7;  // the Cancel caption is told in the language shown
    LoadGame();
    OpenDialog("Missions");
    ASSERT_TRUE(FetchUntil([] { return Modules::dataMissionsNew == kMission; }));
    EXPECT_EQ(Modules::dataMissionsUse, "") << "offered, not taken";
    EXPECT_EQ(Button(*missions), Text(AllLanguages::menuApply));
    EXPECT_EQ(ButtonColor(*missions), missions->colorApply);
    EXPECT_EQ(TextOf(missions->numRequire), "x3");
    EXPECT_FALSE(TextShown(missions->textNoContent));

    ASSERT_TRUE(Click("ButtonApplyCancel"));
    EXPECT_EQ(Modules::dataMissionsUse, kMission);
    EXPECT_EQ(Saved("SaveDataMissions"), kMission);
    EXPECT_EQ(Button(*missions), Text(AllLanguages::menuCancel));
    EXPECT_EQ(Modules::totalItemMissions, 3) << "taken into the run counters";

    Modules::dataMissionsNew = "";
    ASSERT_TRUE(Click("ButtonApplyCancel"));
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Saved("SaveDataMissions"), "");
    EXPECT_EQ(Button(*missions), Text(AllLanguages::menuApply));
    ASSERT_TRUE(FetchUntil([] { return Modules::dataMissionsNew == kMission; })) << "fetched again";
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_TRUE(Open(page->missionsBox));
}

TEST_F(GoalDialog, TodaysCompletedGoalIsNotOfferedAgainUntilALaterDay) {
    UseServer(kGoals);
    Modules::dataMissionsOld = kMission;
    Modules::newMissions = false;
    Modules::autoGetMissions = false;
    LoadGame();
    OpenDialog("Missions");
    // The answer arrives and is refused: the dialog stays without content.
    Settle();
    EXPECT_EQ(Modules::dataMissionsNew, "");
    EXPECT_TRUE(TextShown(missions->textNoContent));
    EXPECT_EQ(TextOf(missions->textNoContent), "No missions");
    EXPECT_EQ(Button(*missions), "Apply");
    // Apply with nothing to take closes the dialog.
    ASSERT_TRUE(Click("ButtonApplyCancel"));
    Frames(30);
    EXPECT_FALSE(Open(page->missionsBox));
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataMissionsOld, kMission);

    // The first start of a later day sets the flag; the same goal is offered again.
    Modules::newMissions = true;
    OpenDialog("Missions");
    ASSERT_TRUE(FetchUntil([] { return Modules::dataMissionsNew == kMission; }));
    EXPECT_FALSE(TextShown(missions->textNoContent));
}

TEST_F(GoalDialog, WithoutAServerBothDialogsShowNoContentAndApplyCloses) {
    Modules::dataMissionsOld = "a;b;1;1;1;1";
    LoadGame();
    for (const char* button : {"Missions", "Challenge"}) {
        SCOPED_TRACE(button);
        const bool mission = std::string(button) == "Missions";
        const tb::GoalDialog& d = mission ? static_cast<const tb::GoalDialog&>(*missions) : *challenge;
        const Handle<GameObject>& box = mission ? page->missionsBox : page->challengeBox;
        OpenDialog(button);
        Settle();
        EXPECT_TRUE(TextShown(d.textNoContent));
        EXPECT_FALSE(d.parentContent->activeSelf());
        EXPECT_EQ(TextOf(d.textNoContent), mission ? "No missions" : "No challenge");
        EXPECT_EQ(Button(d), "Apply");
        ASSERT_TRUE(Click("ButtonApplyCancel"));
        Frames(30);
        EXPECT_FALSE(Open(box));
    }
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_EQ(Modules::dataMissionsOld, "a;b;1;1;1;1");
}

TEST_F(GoalDialog, AnswersThatOfferNothing) {
    LoadGame();
    struct Case {
        const char* answer;
        bool mission;
        bool newDay;
        bool offered;
    };
    const std::string old = "o;d;1;4;1;2";
    const Case cases[] = {
        {"null", true, true, false},
        {"", true, true, false},
        {"a;b;2;3;0", true, true, false},        // five fields for a mission
        {"a;b;2;3;0;250;1", true, true, false},  // seven
        {"o;d;1;4;1;2", true, false, false},     // completed today
        {"o;d;1;4;1;2", true, true, true},       // completed on an earlier day
        {"a;b;2;3;0;250", true, false, true},
        {"x;y;BUS;1;1,3;x", false, true, false},  // six fields for a challenge
        {"x;y;BUS;1", false, true, false},
        {"null", false, true, false},
        {"x;y;BUS;1;1,3", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.mission ? " (mission)" : " (challenge)"));
        Modules::newMissions = Modules::newChallenge = c.newDay;
        Modules::dataMissionsOld = Modules::dataChallengeOld = old;
        const tb::GoalDialog& d = c.mission ? static_cast<const tb::GoalDialog&>(*missions) : *challenge;
        EXPECT_EQ(!d.AnswerRefusal(c.answer).has_value(), c.offered);
    }
}

// The run HUD counts the goal taken from the dialog: opening the dialog on an active mission also
// starts its count again.
TEST_F(GoalDialog, OpeningOnAnActiveMissionStartsItsCountAgain) {
    Modules::dataMissionsUse = kMission;
    LoadGame();
    Modules::runItemMissions = 2;
    OpenDialog("Missions");
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_EQ(Button(*missions), "Cancel");
}

}  // namespace
}  // namespace tb::testing
