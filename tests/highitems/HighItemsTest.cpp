/*
 * Checks the row of coins and items that is laid in front of the hero during a flight, using a
 * bare pool object instead of a track. Load builds the pool and its controller, and Step lets the
 * controller place what it wants and then scrolls all that is shown by one unit, hiding what has
 * passed. A hidden object is free to be placed again, so the tests read the row from what is
 * active and where it stands. Flight and play state are set through Modules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/core/Random.h"
#include "run/HighItemsController.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

// The row's pools on a pool object, without a track: the test scrolls what is shown itself, one
// unit towards the hero every physics step.
class HighItemsTest : public StateTest {
protected:
    // Builds inactive coins and items as children of the pool and lists them for the controller by
    // path. They start hidden because an active one counts as in use.
    void Load(int coins = 40, int items = 6, int percentItems = 5) {
        Json pool = {{"name", "PoolOthers"}, {"children", Json::array()}};
        Json rows = {{"type", "HighItemsController"}, {"percentItems", percentItems}};
        for (int i = 0; i < coins; ++i) {
            const std::string name = "Coin" + std::to_string(i);
            pool["children"].push_back({{"name", name}, {"active", false}});
            rows["listCoins"].push_back("PoolOthers/" + name);
        }
        for (int i = 0; i < items; ++i) {
            const std::string name = "Item" + std::to_string(i);
            pool["children"].push_back({{"name", name}, {"active", false}});
            rows["listItems"].push_back("PoolOthers/" + name);
        }
        pool["components"] = Json::array({rows});
        ASSERT_TRUE(engine.LoadSceneFromJson("Rows", Json{{"objects", Json::array({pool})}}));
        controller = engine.Find("PoolOthers")->GetComponent<HighItemsController>();
        for (const auto& c : controller->listCoins) coins_.push_back(c.Get());
        for (const auto& i : controller->listItems) items_.push_back(i.Get());
        Modules::statusGame = StatusGame::play;
    }
    // One physics step, then everything shown moves one unit closer; what passes the hero hides.
    void Step() {
        // The frame lasts exactly one physics step, and the scroll comes after it. A coin placed
        // at z = 50 is therefore seen at 49 once Step returns.
        engine.Frame(engine.time.fixedDeltaTime);
        for (auto* list : {&coins_, &items_}) {
            for (GameObject* o : *list) {
                if (!o->activeSelf()) continue;
                Vec3 p = o->transform().position();
                p.z -= 1;
                o->transform().SetPosition(p);
                // Frees the object for the pool. A coin placed at 50 gets here at z = -11, after
                // 61 steps.
                if (p.z < -10) o->SetActive(false);
            }
        }
    }
    int Shown(const std::vector<GameObject*>& list) const {
        int n = 0;
        for (const GameObject* o : list) n += o->activeSelf() ? 1 : 0;
        return n;
    }

    HighItemsController* controller = nullptr;
    std::vector<GameObject*> coins_;
    std::vector<GameObject*> items_;
};

TEST_F(HighItemsTest, NothingIsPlacedOutsideAFlightOrOutsidePlay) {
    Load();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Shown(coins_), 0);
    // Now a flight is on but the game is paused, so this half tests the play state alone.
    Modules::useRocket = true;
    Modules::statusGame = StatusGame::pause;
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Shown(coins_), 0);
}

TEST_F(HighItemsTest, TheRowFollowsALaneAndCrossesHalfwayWithOneCoinEveryFiveUnits) {
    // The row picks lanes by chance; a fixed seed makes each run see the same row.
    Random::Seed(11);
    Load();
    Modules::useRocket = true;
    std::vector<Vec3> placed;  // where each coin appeared, in order
    std::map<GameObject*, bool> was;
    for (int i = 0; i < 400; ++i) {
        Step();
        for (GameObject* c : coins_) {
            // Only the change from hidden to shown counts as a placement, and a coin not yet in
            // the map reads as hidden. The added unit undoes the scroll, giving the z where the
            // coin was put.
            if (c->activeSelf() && !was[c]) placed.push_back(c->transform().position() + Vec3{0, 0, 1});
            was[c] = c->activeSelf();
        }
    }
    ASSERT_GT(placed.size(), 60u);
    int stretch = 0;
    int stretches = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Vec3 p = placed[i];
        EXPECT_FLOAT_EQ(p.y, 27);
        EXPECT_FLOAT_EQ(p.z, 50);
        const float x = p.x;
        const bool laneCentre = x == 0 || x == 5 || x == -5;
        const bool halfway = x == 2.5f || x == -2.5f;
        ASSERT_TRUE(laneCentre || halfway) << "coin " << i << " at x " << x;
        if (halfway) {
            // A crossing is always between the middle lane and an outer one, and ends a stretch.
            EXPECT_TRUE(i > 0 && (placed[i - 1].x == 0 || std::abs(placed[i - 1].x) == 5));
            // The first stretch is left out, since no crossing opened it and its length follows
            // another count.
            if (stretches > 0) {
                EXPECT_GE(stretch, 15);
                EXPECT_LE(stretch, 29);
            }
            ++stretches;
            // The crossing coin counts as the first of the new stretch, so 15 to 29 means 14 to 28
            // coins in the lane after it.
            stretch = 1;
        } else {
            ++stretch;
        }
    }
    EXPECT_GE(stretches, 2);
}

TEST_F(HighItemsTest, ItemsStandBesideTheEighthCoinInTheOtherLanes) {
    Random::Seed(5);
    Load(40, 6, 100);
    Modules::useJumper = true;  // a trampoline jump: always two items
    int checked = 0;
    for (int i = 0; i < 400 && checked < 3; ++i) {
        const int before = Shown(items_);
        Step();
        if (Shown(items_) == before + 2) {
            std::vector<float> lanes;
            for (GameObject* o : items_) {
                const Vec3 p = o->transform().position();
                // z = 49 singles out what this very step placed, and dividing x by the lane width
                // of 5 gives the lane: -5 becomes -1.
                if (o->activeSelf() && p.z == 49) lanes.push_back(p.x / 5);
            }
            ASSERT_EQ(lanes.size(), 2u);
            EXPECT_NE(lanes[0], static_cast<float>(controller->indexLane));
            EXPECT_NE(lanes[1], static_cast<float>(controller->indexLane));
            EXPECT_NE(lanes[0], lanes[1]);
            EXPECT_EQ(controller->runCoinLane, 8);
            ++checked;
        }
    }
    // Guards against an empty pass: if the items never came, the loop would end without having
    // checked a thing.
    EXPECT_EQ(checked, 3);
}

TEST_F(HighItemsTest, TheFirstPlayStepWithoutAFlightHidesEverything) {
    Load(40, 6, 100);
    Modules::useCable = true;
    for (int i = 0; i < 120; ++i) Step();
    ASSERT_GT(Shown(coins_), 0);
    Modules::useCable = false;
    Modules::statusGame = StatusGame::over;
    Step();
    EXPECT_GT(Shown(coins_), 0);  // only a step in play clears the rows
    Modules::statusGame = StatusGame::play;
    Step();
    EXPECT_EQ(Shown(coins_), 0);
    EXPECT_EQ(Shown(items_), 0);
    EXPECT_TRUE(controller->lockAllItem);
}

TEST_F(HighItemsTest, ATakenNewestCoinIsPlacedAgainAtTheHeadOfTheRow) {
    Load();
    Modules::useRocket = true;
    for (int i = 0; i < 12; ++i) Step();
    // oldIndexCoins points at the coin placed last, the head of the row.
    GameObject* newest = coins_[static_cast<size_t>(controller->oldIndexCoins)];
    newest->SetActive(false);  // picked up
    Step();
    EXPECT_TRUE(newest->activeSelf());
    EXPECT_FLOAT_EQ(newest->transform().position().z, 49);
    EXPECT_FLOAT_EQ(newest->transform().position().x, 5.0f * controller->indexLane);
    // Back to 1: the coin placed again is counted as the first of its lane.
    EXPECT_EQ(controller->runCoinLane, 1);
}

TEST_F(HighItemsTest, AnExhaustedPoolPausesThePlacement) {
    Load(3, 0);
    Modules::useRocket = true;
    // Over 40 steps even the first coin moves from 50 to no less than 10, so none passes the hero
    // and becomes free; the count stays at the pool's 3.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(Shown(coins_), 3);
}

}  // namespace
}  // namespace tb::testing
