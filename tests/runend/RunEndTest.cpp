// The end of a run, the revival, the first-run bonus and the video rewards, on a scene with the
// page roots, a track and a hero.

#include <string>
#include <vector>

#include "flow/PageMainGame.h"
#include "platform/physics/Collider.h"
#include "run/BarrierController.h"
#include "run/HeroController.h"
#include "run/TerrainController.h"
#include "state/SaveLoadData.h"
#include "tests/hero/HeroFixture.h"

namespace tb {
namespace {

// Stands in for each page's component on its "MainCamera" child.
std::vector<std::string> pagesStarted;
// LoadPages puts one of these on the MainCamera child of each page. CallStart appends the name of
// the child's parent, so pagesStarted holds the names of the opened pages in order, and an entry
// too many shows a page opened twice.
class PageProbe : public Component {
public:
    // Reads the parent's name, so the probe has to sit on a direct child of the page root.
    void CallStart() { pagesStarted.push_back(gameObject()->parent()->name); }
    // Registers the method under the name CallStart, so it can be reached on the component without
    // its C++ type.
    static void Describe(TypeDescriber<PageProbe>& d) { d.Operation("CallStart", &PageProbe::CallStart); }
};
TB_COMPONENT(PageProbe)

using testing::HeroTest;

// Each test loads a scene with LoadPages, sets the Modules globals, calls the function under test
// and then often calls Relaunch, so that the values checked last are those read back from the save
// and not those left in memory.
class RunEnd : public HeroTest {
protected:
    RunEnd() {
        // The tests end a run through this hook as the hero does, so it must point at the real
        // handler before the first test body runs.
        HeroController::hooks().handleGameOver = &Modules::HandleGameOver;
        pagesStarted.clear();
        Relaunch();  // the first launch, after which saved values come back as they were written
    }

    // The game root, the three pages (those named in `missing` left out) and a track standing at
    // its scene 1, code 9.
    void LoadPages(const std::vector<std::string>& missing = {}, const std::string& extra = "[]") {
        // Game starts active and the pages start inactive, so a change in either shows that the
        // end of the run switched them. The track component sits on the camera tagged MainCamera;
        // the cameras of the pages carry the same name but no tag.
        Json objects = Json::parse(R"([{"name": "Game"},
            {"name": "CameraRig", "children": [{"name": "MainCamera", "tag": "MainCamera",
               "components": [{"type": "TerrainController"}]}]}])");
        for (const char* page : {"HighScore", "OpenBox", "Achievement"}) {
            if (std::find(missing.begin(), missing.end(), page) != missing.end()) continue;
            objects.push_back(
                {{"name", page},
                 {"active", false},
                 {"children", Json::array({{{"name", "MainCamera"},
                                            {"components", Json::array({{{"type", "PageProbe"}}})}}})}});
        }
        // Extra objects become roots beside the pages and must be given as a JSON array; the
        // default is an empty one.
        for (auto& o : Json::parse(extra)) objects.push_back(o);
        Load(objects.dump());
        // The Modules pointers refer to objects of the loaded scene, so they are set again after
        // every Load.
        PublishPages();
        auto* track = engine.FindWithTag("MainCamera")->GetComponent<TerrainController>();
        track->listIndexScenesNormal = {1};
        track->indexScenesNow = 1;
        // With code 9 in front and 3 pieces shown ahead, the position saved at the end of a run is
        // 9 - 3 = 6.
        track->runCodeTerrain = 9;
        track->maxShowTerrainFront = 3;
        Modules::statusGame = StatusGame::over;
    }
    // The scene's roots in the model, as the main page publishes them.
    void PublishPages() {
        // The second argument includes inactive objects. The pages and the bonus box start
        // inactive and would not be found without it.
        Modules::containMainGame = engine.Find("Game", true);
        Modules::containHighScore = engine.Find("HighScore", true);
        Modules::containOpenBox = engine.Find("OpenBox", true);
        Modules::containAchievement = engine.Find("Achievement", true);
        Modules::bonusFirstBox = engine.Find("BonusBox", true);
    }
    // False both for an inactive object and for a name not in the scene, so a false result alone
    // does not tell the two apart. Only the object's own switch is read, not that of its parents.
    bool Shown(const char* name) const {
        GameObject* o = engine.Find(name, true);
        return o && o->activeSelf();
    }
};

// Pages are tried in the order HighScore, OpenBox, Achievement. A page is passed over when its
// condition fails or when the scene lacks it, and the save of the best score does not depend on
// which page opens.
TEST_F(RunEnd, TheScoreDecidesWhichPageOpensFirst) {
    struct Case {
        const char* what;
        float score;
        int boxes;
        std::vector<std::string> missing;
        std::string page;
        float best;
    };
    // Every case starts from a saved best of 100. A score of 100 only ties it, so Achievement
    // opens and the best stays 100; 150 beats it and is saved as 150 even where the HighScore page
    // is missing.
    const Case cases[] = {
        {"a tie is not a best", 100, 0, {}, "Achievement", 100},
        {"a lower score with boxes waiting", 40, 2, {}, "OpenBox", 100},
        {"a new best with boxes waiting", 150, 2, {}, "HighScore", 150},
        {"a new best without its page", 150, 2, {"HighScore"}, "OpenBox", 150},
        {"boxes without their page", 40, 2, {"OpenBox"}, "Achievement", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        pagesStarted.clear();
        LoadPages(c.missing);
        Modules::totalScore = 100;
        // Written to the save first, so that the final Relaunch has a best of 100 to read back in
        // the cases that do not beat it.
        Modules::SaveScore();
        Modules::scorePlayer = c.score;
        Modules::totalMysteryBox = c.boxes;
        // A marker value, so that a write of ShowAchievement can be told from a field left alone.
        Modules::nextPageOpenBox = "Other";
        HeroController::hooks().handleGameOver();
        EXPECT_EQ(pagesStarted, std::vector<std::string>{c.page});
        EXPECT_TRUE(Shown(c.page.c_str()));
        EXPECT_FALSE(Shown("Game"));
        EXPECT_TRUE(Modules::showScorePlay);
        // The follow-up page is set once the boxes' turn comes, even if the OpenBox page is
        // missing: 40 points with 2 boxes gives ShowAchievement though Achievement opens directly.
        // When HighScore opens first, as with 150 points, the field stays Other.
        EXPECT_EQ(Modules::nextPageOpenBox,
                  c.page == "OpenBox" || (c.boxes > 0 && c.score <= 100) ? "ShowAchievement" : "Other");
        EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the pages end the run, not the booking";
        Relaunch();
        EXPECT_EQ(Modules::totalScore, c.best);
    }
}

// Two calls in one run must add the coins once, 100 + 37 = 137, and open one page. A second
// booking would give 174.
TEST_F(RunEnd, CoinsAndTheTrackPositionAreSavedOnceARun) {
    LoadPages();
    Modules::totalCoin = 100;
    Modules::coinPlayer = 37;
    Modules::scorePlayer = 500;
    // Both start at 0, so the 1 and the 6 expected below can only come from the booking.
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 0;
    HeroController::hooks().handleGameOver();  // out of the world
    Modules::HandleGameOver();                 // and the dialog's time-out
    EXPECT_EQ(pagesStarted, std::vector<std::string>{"HighScore"});
    EXPECT_EQ(Modules::totalCoin, 137);
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 137);
    EXPECT_EQ(Modules::totalScore, 500);
    EXPECT_EQ(Modules::indexTypeTerrain, 1);
    EXPECT_EQ(Modules::indexRunTerrain, 6) << "three codes behind the one in front";

    // The next run books again.
    Modules::ResetGame();
    // After ResetGame the booking is open again, so these 3 coins go on top of the saved 137 and
    // make 140.
    Modules::coinPlayer = 3;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 140);
}

TEST_F(RunEnd, AWholeGameOverWithoutAnyPageKeepsTheGameOnScreen) {
    LoadPages({"HighScore", "OpenBox", "Achievement"});
    // With no page to go to, hiding Game would leave an empty screen, so it must stay active. The
    // coins are booked all the same.
    Modules::containHighScore = Modules::containOpenBox = Modules::containAchievement = nullptr;
    Modules::coinPlayer = 5;
    Modules::HandleGameOver();
    EXPECT_TRUE(Shown("Game"));
    EXPECT_EQ(Modules::totalCoin, 5);
}

// The price doubles with each revival bought: 1, 2, 4 and so on. A refused revival must change
// nothing: not the keys, the count, the game's status or the hero's.
TEST_F(RunEnd, ARevivalCostsTwoToThePowerOfTheRevivalsBought) {
    struct Case {
        int keys, bought;
        bool revived;
        int keysAfter;
    };
    // With 2 revivals bought the price is 4, so 4 keys leave 0, 5 leave 1 and 3 are refused. After
    // 40 the price is 2 to the 40th, more than an int holds; a price that wrapped to something
    // small would let 1000 keys pay it.
    const Case cases[] = {{1, 0, true, 0},  {2, 1, true, 0},  {4, 2, true, 0},        {5, 2, true, 1},
                          {3, 2, false, 3}, {0, 0, false, 0}, {1000, 40, false, 1000}};
    LoadPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys after " + std::to_string(c.bought) + " revivals");
        Modules::totalKey = c.keys;
        // A refused revival has nothing new to save, so the number checked after Relaunch has to
        // be in the save beforehand.
        Modules::SaveKey();
        Modules::timeSaveMe = c.bought;
        Modules::statusGame = StatusGame::over;
        hero->statusHero = StatusHero::fallA;
        EXPECT_EQ(Modules::HandleReborn(), c.revived);
        EXPECT_EQ(Modules::totalKey, c.keysAfter);
        EXPECT_EQ(Modules::timeSaveMe, c.revived ? c.bought + 1 : c.bought);
        EXPECT_EQ(Modules::statusGame, c.revived ? StatusGame::play : StatusGame::over);
        EXPECT_EQ(hero->statusHero, c.revived ? StatusHero::run : StatusHero::fallA);
        // The hero is kept across the Relaunch and put back, since the next case needs the same
        // hero published to revive him.
        const Handle<GameObject> runner = Modules::mainCharacter;
        Relaunch();
        EXPECT_EQ(Modules::totalKey, c.keysAfter) << "saved";
        Modules::mainCharacter = runner;
    }
}

TEST_F(RunEnd, TheRevivalClearsItsRadiusButKeepsWhatMustStay) {
    // rangeReborn 100 at speed 0.78: a radius of 78 around the hero.
    auto obstacle = [](const std::string& name, float z, const std::string& info) {
        return R"({"name": ")" + name + R"(", "position": [0, 1, )" + std::to_string(z) + R"(],
                   "components": [{"type": "BarrierController"}],
                   "children": [{"name": "Box", "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
                                 {"type": "BarrierInformation", )" +
               info + "}]}]}";
    };
    // Edge and Far lie on either side of the radius: boxes 2 deep centred at 76 and 82 span 75 to
    // 77 and 81 to 83, against a radius of 78. Marked and Orphan are well inside it and stay for
    // other reasons: one has neverDestroy set, the other names no parentBarrier.
    const std::string extra = "[" + obstacle("Near", 40, R"("parentBarrier": "Near")") + "," +
                              obstacle("Edge", 76, R"("parentBarrier": "Edge")") + "," +
                              obstacle("Far", 82, R"("parentBarrier": "Far")") + "," +
                              obstacle("Marked", 20, R"("parentBarrier": "Marked", "neverDestroy": true)") +
                              "," + obstacle("Orphan", 30, R"("typeFalling": "front")") + "]";
    LoadPages({}, extra);
    // Every barrier starts with startNow on, so that the flag going off can be seen on the cleared
    // ones and its staying on means something for the rest.
    for (const char* name : {"Near", "Edge", "Far", "Marked", "Orphan"}) {
        engine.Find(name)->GetComponent<BarrierController>()->startNow = true;
    }
    Frames(2);
    Modules::totalKey = 1;
    Modules::statusGame = StatusGame::over;
    // An ASSERT, because without a revival nothing is cleared and the checks below would say
    // nothing about the radius.
    ASSERT_TRUE(Modules::HandleReborn());
    struct Case {
        const char* name;
        bool cleared;
    };
    for (const Case& c : {Case{"Near", true}, Case{"Edge", true}, Case{"Far", false}, Case{"Marked", false},
                          Case{"Orphan", false}}) {
        // A cleared barrier is switched off and not destroyed, so it is still found when inactive
        // objects are included. Its startNow goes off with it.
        GameObject* o = engine.Find(c.name, true);
        EXPECT_EQ(o->activeSelf(), !c.cleared) << c.name;
        EXPECT_EQ(o->GetComponent<BarrierController>()->startNow, !c.cleared) << c.name;
    }
}

TEST_F(RunEnd, TheRevivalClearsItemsButNotGatesOrTunnelMarkers) {
    // Scene loading needs the component's type to be registered, so the test is skipped in a build
    // without it.
    if (!ComponentRegistry::Instance().Find("ItemInformation")) GTEST_SKIP() << "no items in this build";
    auto item = [](const std::string& kind, float z) {
        return R"({"name": ")" + kind + R"(", "position": [0, 1, )" + std::to_string(z) + R"(],
                   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                                  {"type": "ItemInformation", "typeItem": ")" +
               kind + R"(", "startNow": true}]})";
    };
    std::string extra = "[";
    const char* kinds[] = {"coin", "magnet", "nextGate", "startTunner", "endTunner"};
    // The items stand at z 10, 15, 20, 25 and 30, far nearer than the barrier at 76 that the test
    // above sees cleared, so it is the kind and not the distance that decides.
    for (size_t i = 0; i < std::size(kinds); ++i) extra += (i ? "," : "") + item(kinds[i], 10.0f + 5 * i);
    LoadPages({}, extra + "]");
    Modules::totalKey = 1;
    ASSERT_TRUE(Modules::HandleReborn());
    for (const char* kind : kinds) {
        const bool kept = std::string(kind) != "coin" && std::string(kind) != "magnet";
        EXPECT_EQ(engine.Find(kind, true)->activeSelf(), kept) << kind;
    }
}

// The first call shows the box and pays 5000 coins and board 002. The second finds the bonus taken
// and ends the run, which opens one page.
TEST_F(RunEnd, TheFirstRunBonusIsPaidOnceWithoutASecondBoard) {
    LoadPages({}, R"([{"name": "BonusBox", "active": false}])");
    for (bool ownsBoard : {false, true}) {
        SCOPED_TRACE(ownsBoard ? "owns board 002" : "without board 002");
        // Needed on each pass, because the pass before ended with a Relaunch.
        PublishPages();
        Modules::bonusFirst = 0;
        Modules::totalCoin = 10;
        Modules::listSkisUnlock =
            ownsBoard ? std::vector<std::string>{"001", "002"} : std::vector<std::string>{"001"};
        // Reopens the booking, which the pass before used up; otherwise the second call of this
        // pass could not end the run and no page would start.
        Modules::runEndBooked = false;
        pagesStarted.clear();
        Modules::ShowBonusFirst();
        EXPECT_TRUE(Shown("BonusBox"));
        Modules::ShowBonusFirst();  // a second way in ends the run instead of paying again
        // 10 + 5000, paid once; paying on both calls would give 10010.
        EXPECT_EQ(Modules::totalCoin, 5010);
        EXPECT_EQ(pagesStarted.size(), 1u);
        Relaunch();
        EXPECT_EQ(Modules::totalCoin, 5010);
        EXPECT_EQ(Modules::bonusFirst, 1);
        // Both passes end with the same list: 002 is added where it was absent and not entered
        // twice where it was owned.
        EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
    }
}

TEST_F(RunEnd, CurrenciesStopAtTheLimitInsteadOfWrapping) {
    LoadPages({"HighScore", "OpenBox", "Achievement"});
    // Room for 10 more coins and a run that earned 100: a plain int addition would overflow, so
    // the sum must stop at 2147483647.
    Modules::totalCoin = 2147483647 - 10;
    Modules::coinPlayer = 100;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 2147483647);

    Modules::itemBonusViewAds = "Key";
    // The upper end is not drawn, so this range gives exactly one key, one more than the full
    // total can take.
    Modules::numberKeyBonus = {1, 2};
    Modules::totalKey = 2147483647;
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalKey, 2147483647);
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 2147483647);
    EXPECT_EQ(Modules::totalKey, 2147483647);
}

// Each raw string is written to the save under its key, and the Relaunch reads it into the global
// that the case points to. Negative numbers come back as 0, and levels and sensitivity stop at
// their upper bounds of 10 and 100. The last case, 250 coins, shows that a value within range is
// left as it is.
TEST_F(RunEnd, SavedValuesOutsideTheirRangeReadBackInsideIt) {
    struct Case {
        const char* key;
        const char* saved;
        int* global;
        int expected;
    };
    const Case cases[] = {
        {"SaveCoin", "-5", &Modules::totalCoin, 0},
        {"SaveKey", "-2147483648", &Modules::totalKey, 0},
        {"SaveSkis", "-1", &Modules::totalSkis, 0},
        {"SaveHeadStart", "-3", &Modules::totalHeadStart, 0},
        {"SaveLevelMagnet", "99", &Modules::levelUpgradeMagnet, 10},
        {"SaveLevelRocket", "-1", &Modules::levelUpgradeRocket, 0},
        {"SaveSensitivity", "2147483647", &Modules::valueSensitivity, 100},
        {"SaveCoin", "250", &Modules::totalCoin, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.saved);
        SaveLoadData::SaveData(c.key, c.saved, true);
        Relaunch();
        EXPECT_EQ(*c.global, c.expected);
    }
}

// Both ends of a range are rounded, then a whole number is drawn from the lower end up to but not
// including the upper. {2.4, 3.4} becomes 2 up to 3 and always gives 2, so 9998 boards would reach
// 10000 and stop at the cap of 9999.
TEST_F(RunEnd, VideoRewardsDrawFromTheirRangesAndStopAtTheCap) {
    struct Case {
        const char* kind;
        Vec2 range;
        int skis, keys;
        int minSkis, maxSkis, minKeys, maxKeys;
    };
    const Case cases[] = {
        {"Skis", {1, 3}, 5, 0, 6, 7, 0, 0},                 // the defaults: 1 or 2 boards
        {"Skis", {1, 3}, 9999, 0, 9999, 9999, 0, 0},        // at the cap
        {"Skis", {2.4f, 3.4f}, 9998, 0, 9999, 9999, 0, 0},  // two would pass it
        {"Key", {1, 2}, 5, 3, 5, 5, 4, 4},                  // the defaults: always one key
        {"Key", {2.6f, 3.5f}, 5, 3, 5, 5, 6, 6},            // ends rounded: 3 up to 4
        {"DoubleCoins", {1, 3}, 5, 3, 5, 5, 3, 3},          // paid by the leaderboards, not here
        {"Nothing", {1, 3}, 5, 3, 5, 5, 3, 3},
    };
    // Counts the draws by the number of boards gained, 0 to 2.
    std::vector<int> seen(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Forty draws make it practically certain that a range with two outcomes shows both.
        for (int draw = 0; draw < 40; ++draw) {
            Modules::itemBonusViewAds = c.kind;
            // Both ranges get the same values, so only itemBonusViewAds decides which total grows.
            Modules::numberSkisBonus = Modules::numberKeyBonus = c.range;
            Modules::totalSkis = c.skis;
            Modules::totalKey = c.keys;
            Modules::RewardKeysSkis();
            EXPECT_GE(Modules::totalSkis, c.minSkis);
            EXPECT_LE(Modules::totalSkis, c.maxSkis);
            EXPECT_GE(Modules::totalKey, c.minKeys);
            EXPECT_LE(Modules::totalKey, c.maxKeys);
            // Only the first case matches, the one where the draw can go either way.
            if (c.skis == 5 && std::string(c.kind) == "Skis")
                ++seen[static_cast<size_t>(Modules::totalSkis - 5)];
        }
    }
    EXPECT_GT(seen[1], 0) << "one board is drawn";
    EXPECT_GT(seen[2], 0) << "two boards are drawn";
    Modules::itemBonusViewAds = "Skis";
    Modules::numberSkisBonus = {1, 2};
    Modules::totalSkis = 8;
    // Goes through the main page's hook instead of calling the function directly. The range {1, 2}
    // always gives one board, so 8 must become 9.
    PageMainGame::hooks().rewardKeysSkis();
    Relaunch();
    EXPECT_EQ(Modules::totalSkis, 9) << "the main page's reward is this one, and it is saved";
}

}  // namespace
}  // namespace tb
