// The model's own operations.

#include <climits>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/state/StateFixture.h"

namespace tb {
namespace {

using testing::StateTest;

// Each character c turns the running value r into r * 10 + (c - '0'), with no check that c is a
// digit. So "1.5" goes 1, then 10 - 2 = 8, then 80 + 5 = 85, and "12a" goes 12, then 120 + 49 =
// 169. Empty text leaves the starting 0, and ten-digit numbers past INT_MAX wrap instead of being
// refused.
TEST(ModulesIntParseFast, FoldsEveryCodeUnitInLikeADigit) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"0045", 45},
        {"-5", -25},  // '-' counts as -3
        {"1.5", 85},  // '.' counts as -2
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN},  // wraps in 32 bits
        {"4294967296", 0},
        {"12a", 169},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Modules::IntParseFast(text), value) << '"' << text << '"';
}

// A range is a base plus 3 for each upgrade level, added to both ends. The base is 5 to 10 for
// sneaker, magnet, jetpack and xpoint, timeUseCable for the hoverbike, and 10 to 12 for the
// hoverboard. Every level below is different, so a kind that reads another kind's level gives a
// wrong range.
TEST(ModulesGetTimeItemUse, PicksTheRangeAndLevelOfTheKind) {
    ModulesFields::RestoreDefaults();
    Modules::levelUpgradePower = 1;
    Modules::levelUpgradeMagnet = 2;
    Modules::levelUpgradeRocket = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 6;
    // A base unlike the others shows that the hoverbike takes its range from this field: at cable
    // level 5 it gets 7 + 15 = 22 and 8 + 15 = 23.
    Modules::timeUseCable = {7, 8};
    // Coin, key and trampoline have no level of their own and get the hoverboard's answer, 10 + 6
    // * 3 = 28 and 12 + 18 = 30.
    const std::pair<TypeItems, Vec2> cases[] = {
        {TypeItems::sneaker, {8, 13}}, {TypeItems::magnet, {11, 16}},    {TypeItems::jetpack, {14, 19}},
        {TypeItems::xpoint, {17, 22}}, {TypeItems::hoverbike, {22, 23}}, {TypeItems::hoverboard, {28, 30}},
        {TypeItems::coin, {28, 30}},   {TypeItems::key, {28, 30}},       {TypeItems::trampoline, {28, 30}},
    };
    for (const auto& [kind, range] : cases) {
        Vec2 got = Modules::GetTimeItemUse(kind);
        EXPECT_EQ(got.x, range.x) << static_cast<int>(kind);
        EXPECT_EQ(got.y, range.y) << static_cast<int>(kind);
    }
    // Starting again from the defaults, level 10 must still follow the same line: 5 + 30 = 35 for
    // the magnet and 10 + 30 = 40 for the hoverboard, with no cap on the way.
    ModulesFields::RestoreDefaults();
    Modules::levelUpgradeMagnet = 10;
    Modules::levelUpgradeSkis = 10;
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet).x, 35);
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet).y, 40);
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverboard).x, 40);
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverboard).y, 42);
    // The model's fields are static and outlive this test, which has no fixture, so the levels set
    // here are put back by hand.
    ModulesFields::RestoreDefaults();
}

// The step count is the time divided by 0.02f and rounded up, so a quotient even slightly above a
// whole number costs an extra step. The rounding of the float division is therefore part of the
// result, and changing the type of the calculation changes it.
TEST_F(StateTest, SecondsBecomePhysicsStepsInFloat) {
    // In double, 1 / 0.02f is a hair above 50 and would give 51 steps.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 50}, {3, 150}, {7, 350}, {60, 3000}};
    for (const auto& [seconds, steps] : cases)
        EXPECT_EQ(Modules::SecondsToTimePerFrame(seconds), steps) << seconds;
}

// RebornGame puts a finished run back into play. It ends the magnet and the bonus, brings
// speedAddMoreUse back to 1 and adds one to timeSaveMe on each call. That count lasts through the
// run, and only ResetGame is seen here to return it to 0.
TEST_F(StateTest, TwoRevivalsCountUpAndSendTheChaserFar) {
    Modules::useMagnet = Modules::useBonus = true;
    Modules::speedAddMoreUse = 2;
    Modules::runGameOverEffect = Modules::getPointFirst = true;
    Modules::statusGame = StatusGame::over;
    Modules::RebornGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_FALSE(Modules::useMagnet || Modules::useBonus || Modules::runGameOverEffect ||
                 Modules::getPointFirst);
    Modules::RebornGame();
    EXPECT_EQ(Modules::timeSaveMe, 2);  // the next revival costs 2^2 keys
}

// The run reset restores exactly the run values, from the one field list; the online view only
// after the loaders it calls, which still see the run that ended.
TEST_F(StateTest, ResetGameRestoresTheRunValuesAndLeavesTheRest) {
    // This snapshot is taken before anything is changed, so it holds the value that each run field
    // must come back to.
    const Json defaults = ModulesFields::Dump();
    // Every run field gets a value other than its default. One left at its default would pass the
    // comparison below even if ResetGame forgot it, so a new run field needs a line here too.
    Modules::statusGame = StatusGame::over;
    Modules::startBonusRoad = true;
    Modules::speedGame = 1.4f;
    Modules::speedAddMoreUse = 2;
    Modules::coinPlayer = 310;
    Modules::scorePlayer = 4000;
    Modules::xPointPlayer = Modules::numberXpoint = 4;
    Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = true;
    Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = true;
    Modules::allowUseHoverbike = false;
    Modules::distanceEnemy = 2;
    Modules::timeSaveMe = 2;
    Modules::totalMysteryBox = 1;
    Modules::pitchCoin = 0.8f;
    Modules::oldTime = 12;
    Modules::showScorePlay = Modules::runGameOverEffect = Modules::getPointFirst = true;
    Modules::runEndBooked = Modules::startViewOnline = true;
    // Not run values: kept.
    Modules::gameGuide = "NO";
    // These fields, like gameGuide above, outlive a run. Each is moved off its default as well, so
    // that a reset reaching too far shows up.
    Modules::totalCoin = 77;
    Modules::maxSpeedGame = 2;
    Modules::runAffterDownBonus = Modules::autoTapPlay = true;
    Modules::oldTimePlayCoin = 12;
    // Both start at the opposite of what the loader should see, so the test also fails when
    // ResetGame never calls the hook. The hook refers to these two locals and may only be called
    // while this test runs.
    bool viewSeenByLoader = false;
    StatusGame statusSeenByLoader = StatusGame::over;
    Modules::hooks().resetMissions = [&] {
        viewSeenByLoader = Modules::startViewOnline;
        statusSeenByLoader = Modules::statusGame;
    };

    Modules::ResetGame();

    // Together these two lines fix the order inside ResetGame: the status goes back to menu first,
    // then the loaders run, and startViewOnline is cleared last. Clearing it earlier would hide
    // from the loaders that the ended run was an online one.
    EXPECT_TRUE(viewSeenByLoader);
    EXPECT_EQ(statusSeenByLoader, StatusGame::menu);
    // The expected state is the defaults with just the kept fields put in.
    Json expected = defaults;
    expected["gameGuide"] = "NO";
    expected["totalCoin"] = 77;
    expected["maxSpeedGame"] = 2.0;
    expected["runAffterDownBonus"] = expected["autoTapPlay"] = true;
    expected["oldTimePlayCoin"] = 12.0;
    const Json after = ModulesFields::Dump();
    // The loop goes through every dumped field, not only those set above, so a field that
    // ResetGame changes by surprise is reported by its name.
    for (const auto& [name, value] : expected.items()) EXPECT_EQ(after[name], value) << name;
}

// A stand-in for the competitor list, which the model calls by name, while no real one is built.
struct Calls {
    // One log shared by the fake component and the hooks of the tests, so that the order of calls
    // between them can be compared. It is static and keeps its entries from test to test until
    // SetUp clears it.
    static inline std::vector<std::string> log;
};
// The model reaches this component through its registered name and the operation name, not through
// the C++ type. Describe ties the text "CallStart" to the method, so both texts must match those
// the model uses.
class FakeLoadListEnemy : public Component {
public:
    void CallStart() { Calls::log.push_back("LoadListEnemy.CallStart"); }
    static void Describe(TypeDescriber<FakeLoadListEnemy>& d) {
        d.Operation("CallStart", &FakeLoadListEnemy::CallStart);
    }
};

// True when the fake is the one registered under the name (the real one is not built).
template <class Fake>
bool StandIn(const char* name) {
    // The order of the two checks matters. From the second test in the same process on, the name
    // is already taken by the fake itself, and asking by type first gives true there. Asking by
    // name first would report the fake as the real component.
    auto& registry = ComponentRegistry::Instance();
    if (registry.Find(typeid(Fake))) return true;
    if (registry.Find(name)) return false;
    return registry.Register<Fake>(name);
}

// Loads a small scene and points the model's static scene fields at its objects, so that ResetGame
// and SetAllowHoverbike have panels, texts and buttons to act on.
class ModulesSceneTest : public StateTest {
protected:
    void SetUp() override {
        // The fake has to be registered before the scene is loaded, because the JSON asks for a
        // component of type LoadListEnemy by name.
        fakeEnemyList = StandIn<FakeLoadListEnemy>("LoadListEnemy");
        Calls::log.clear();
        // The scene starts in the state that a reset must undo: the multiplier reads x4, the guide
        // text and arrow are inactive, the arrow is turned by 90 degrees and the item icon is
        // enabled. Both button locks start hidden, with the image disabled and the chain inactive.
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(R"({ "objects": [
          { "name": "Resources", "components": [ { "type": "LoadListEnemy" } ] },
          { "name": "PoolOthers", "components": [ { "type": "HighItemsController", "listCoins": ["PoolOthers/Coin"] } ],
            "children": [ { "name": "Coin" } ] },
          { "name": "Hud", "children": [
            { "name": "CrackGlass" }, { "name": "HighScoreNow" }, { "name": "ViewEnemy" }, { "name": "Bonus" },
            { "name": "BGEffectBonus" }, { "name": "TextEffectBonus" }, { "name": "TextEffectWinLose" },
            { "name": "ResultOnline" },
            { "name": "XPoint", "components": [ { "type": "Text", "text": "x4" } ] },
            { "name": "GameGuide", "children": [
              { "name": "TextGuide", "active": false, "components": [ { "type": "Text", "text": "Use the hoverboard" } ] },
              { "name": "ArrowGuide", "active": false, "rotation": [0, 0, 90] },
              { "name": "IconItemBuy", "components": [ { "type": "Image" } ] } ] },
            { "name": "Buttons", "children": [
              { "name": "HeadStart", "components": [ { "type": "ButtonItemBuy", "codeItem": "headStart" } ],
                "children": [ { "name": "IconLock", "components": [ { "type": "Image", "enabled": false } ],
                                "children": [ { "name": "Chain", "active": false } ] } ] },
              { "name": "Booster", "components": [ { "type": "ButtonItemBuy", "codeItem": "scoreBooster" } ],
                "children": [ { "name": "IconLock", "components": [ { "type": "Image", "enabled": false } ],
                                "children": [ { "name": "Chain", "active": false } ] } ] } ] },
            { "name": "MesItems", "children": [ { "name": "Timer1" }, { "name": "Timer2" } ] } ] } ] })")));
        // These are plain pointers into the loaded scene, so they can be set only once the load
        // has succeeded; the ASSERT above leaves SetUp before this point otherwise.
        Modules::listResources = Find("Resources");
        Modules::poolOthers = Find("PoolOthers");
        Modules::panelCrackGlass = Find("Hud/CrackGlass");
        Modules::panelHighScoreNow = Find("Hud/HighScoreNow");
        Modules::panelViewEnemy = Find("Hud/ViewEnemy");
        Modules::panelBonus = Find("Hud/Bonus");
        Modules::panelBGEffectBonus = Find("Hud/BGEffectBonus");
        Modules::panelTextEffectBonus = Find("Hud/TextEffectBonus");
        Modules::panelTextEffectWinLose = Find("Hud/TextEffectWinLose");
        Modules::parentResultOnline = Find("Hud/ResultOnline");
        Modules::textXPointPlay = Find("Hud/XPoint")->GetComponent<Text>();
        Modules::panelGameGuide = Find("Hud/GameGuide");
        Modules::containButtonBuy = Find("Hud/Buttons");
        Modules::containMesItems = Find("Hud/MesItems");
    }
    // The true makes the lookup find inactive objects too. The tests need that, as they ask for
    // panels after ResetGame has switched them off.
    GameObject* Find(const char* path) { return engine.Find(path, true); }
    // False when another component already owns the name; ResetGame then leaves no LoadListEnemy
    // entry in the log, and the expected calls are shortened to match.
    bool fakeEnemyList = false;
};

// Covers what ResetGame does to the scene and the order of its calls, besides the run values. The
// tutorial is unfinished here, since gameGuide is left at its default, so the guide must restart
// too.
TEST_F(ModulesSceneTest, ResetGamePreparesANewRun) {
    Modules::statusGame = StatusGame::over;
    Modules::speedGame = 1.4f;
    Modules::coinPlayer = 310;
    Modules::scorePlayer = 4000;
    Modules::xPointPlayer = 4;
    Modules::useRocket = Modules::useSkis = true;
    Modules::allowUseHoverbike = false;
    Modules::timeSaveMe = 2;
    Modules::totalMysteryBox = 1;
    Modules::pitchCoin = 0.8f;
    Modules::showScorePlay = Modules::startViewOnline = true;
    Modules::stepGuide = 3;
    Modules::totalCoin = 77;  // not a run value
    Modules::hooks().resetMissions = [] { Calls::log.push_back("ResetMissions"); };
    Modules::hooks().resetChallenge = [] { Calls::log.push_back("ResetChallenge"); };

    Modules::ResetGame();

    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_FALSE(Modules::useRocket || Modules::useSkis);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_FALSE(Modules::showScorePlay || Modules::startViewOnline);
    EXPECT_EQ(Modules::totalCoin, 77);
    // Missions are reset first, then the challenge, and the competitor list is started last.
    std::vector<std::string> calls{"ResetMissions", "ResetChallenge"};
    if (fakeEnemyList) calls.push_back("LoadListEnemy.CallStart");
    EXPECT_EQ(Calls::log, calls);
    // The elevated rows are put away.
    EXPECT_FALSE(Find("PoolOthers/Coin")->activeSelf());
    for (const char* panel :
         {"Hud/CrackGlass", "Hud/HighScoreNow", "Hud/ViewEnemy", "Hud/Bonus", "Hud/BGEffectBonus",
          "Hud/TextEffectBonus", "Hud/TextEffectWinLose", "Hud/ResultOnline"})
        EXPECT_FALSE(Find(panel)->activeSelf()) << panel;
    // The text follows the multiplier, which has gone from 4 back to 1; resetting the number alone
    // would leave x4 on the screen.
    EXPECT_EQ(Modules::textXPointPlay->text, "x1");

    // The tutorial starts again from its first step.
    EXPECT_EQ(Modules::stepGuide, 0);
    EXPECT_TRUE(Find("Hud/GameGuide/TextGuide")->activeSelf());
    EXPECT_EQ(Find("Hud/GameGuide/TextGuide")->GetComponent<Text>()->text, "Swipe left");
    EXPECT_TRUE(Find("Hud/GameGuide/ArrowGuide")->activeSelf());
    // The arrow was loaded with a turn of 90 degrees, so 0 shows that the rotation was set again.
    // The tolerance allows for rounding when angles are worked out from the stored rotation.
    EXPECT_NEAR(Find("Hud/GameGuide/ArrowGuide")->transform().eulerAngles().z, 0, 1e-4);
    EXPECT_FALSE(Find("Hud/GameGuide/IconItemBuy")->GetComponent<Image>()->enabled());

    // Old buy buttons and timer panels go at the end of the frame.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Find("Hud/Buttons")->childCount(), 0);
    EXPECT_EQ(Find("Hud/MesItems")->childCount(), 0);
}

// With gameGuide at "NO" the whole guide step is skipped: the step number, the text and the icon
// all keep the values they had before the reset.
TEST_F(ModulesSceneTest, ResetGameLeavesAFinishedTutorialAlone) {
    Modules::gameGuide = "NO";
    Modules::stepGuide = 3;
    Modules::ResetGame();
    EXPECT_EQ(Modules::stepGuide, 3);
    EXPECT_FALSE(Find("Hud/GameGuide/TextGuide")->activeSelf());
    EXPECT_EQ(Find("Hud/GameGuide/TextGuide")->GetComponent<Text>()->text, "Use the hoverboard");
    EXPECT_TRUE(Find("Hud/GameGuide/IconItemBuy")->GetComponent<Image>()->enabled());
}

TEST_F(ModulesSceneTest, OnlyTheHeadStartButtonShowsItsLock) {
    // A lock is two things, the image on IconLock and its first child, the chain. They must be
    // switched together, so a mismatch fails here whichever state the caller expects.
    auto lockShown = [&](const char* button) {
        GameObject* lock = Find((std::string("Hud/Buttons/") + button + "/IconLock").c_str());
        bool image = lock->GetComponent<Image>()->enabled();
        bool chain = lock->child(0)->activeSelf();
        EXPECT_EQ(image, chain) << button;
        return image;
    };
    // Only the button whose codeItem is headStart reacts. The booster has the same lock objects
    // and must keep them hidden.
    Modules::SetAllowHoverbike(false);
    EXPECT_TRUE(lockShown("HeadStart"));
    EXPECT_FALSE(lockShown("Booster"));
    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(lockShown("HeadStart"));

    // Already allowed: nothing changes, even a lock shown by other means.
    Find("Hud/Buttons/HeadStart/IconLock")->GetComponent<Image>()->SetEnabled(true);
    Find("Hud/Buttons/HeadStart/IconLock/Chain")->SetActive(true);
    Modules::SetAllowHoverbike(true);
    EXPECT_TRUE(lockShown("HeadStart"));
}

}  // namespace
}  // namespace tb
