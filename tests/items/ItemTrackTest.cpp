// Items on the track: placement with its chances and alternatives, the reveal and take-back
// distances, the pick-up by the hero's body, and the coin magnets.

#include "platform/physics/Collider.h"
#include "run/MagnetController.h"
#include "run/MoveToMagnet.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "tests/items/ItemsFixture.h"

namespace tb::testing {
namespace {

// Each test places its own items around the hero and lets physics steps pass, so that range checks
// and contacts run as they do in a run.
class ItemTrackTest : public ItemsTest {
protected:
    void SetUp() override { LoadItems(); }
    // A coin as the track shows it once revealed.
    ItemInformation* ShownCoin(Vec3 at) {
        ItemInformation* coin = Place("track/Coin", at);
        // Switches the coin's parts on and marks it as revealed by hand, so that a test of contact
        // or pull does not depend on the reveal range.
        for (GameObject* child : coin->gameObject()->children()) child->SetActive(true);
        coin->checkShowItems = false;
        return coin;
    }
    // A bare field without a hero item behind it, so that a test can choose the kind and the place
    // freely.
    MagnetController* Field(TypeMagnet kind, Vec3 at) {
        GameObject* o = engine.CreateObject("Field");
        o->transform().SetPosition(at);
        auto* field = o->AddComponent<MagnetController>();
        field->typeMagnet = kind;
        return field;
    }
};

TEST_F(ItemTrackTest, PlacementFollowsTheRunStatusTheTutorialAndTheFlights) {
    struct Case {
        const char* name;
        StatusGame status;
        float z;
        bool rocket;
        bool elevated;
        bool guide;
        bool shown;
    };
    // The menu and start states keep the stretch in front of the hero free: a coin at 30 is hidden
    // and one at 30.01 is shown. During play a coin at 5 is fine. The last two rows differ just in
    // the elevated flag, which is what lets an item be placed during a rocket flight.
    const Case cases[] = {
        {"play, near", StatusGame::play, 5, false, false, false, true},
        {"menu, inside the take-off range", StatusGame::menu, 30, false, false, false, false},
        {"menu, beyond it", StatusGame::menu, 30.01f, false, false, false, true},
        {"start, inside", StatusGame::start, 10, false, false, false, false},
        {"pause", StatusGame::pause, 80, false, false, false, false},
        {"over", StatusGame::over, 80, false, false, false, false},
        {"the tutorial", StatusGame::play, 40, false, false, true, false},
        {"a rocket flight", StatusGame::play, 40, true, false, false, false},
        {"a rocket flight, elevated", StatusGame::play, 40, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = c.status;
        Modules::useRocket = c.rocket;
        Modules::gameGuide = c.guide ? "YES" : "NO";
        ItemInformation* coin = Place("track/Coin", {5, 1.2f, c.z});
        coin->heightItem = c.elevated;
        // The elevated flag is set after Place, so the placement has to run once more to take it
        // into account.
        coin->CallStart();
        EXPECT_EQ(Shown(*coin->gameObject()), c.shown);
        EXPECT_EQ(coin->startNow, c.shown);
        if (c.shown) {
            // Being placed and being revealed are two stages: the object is on, but its children
            // stay off until the hero comes within range.
            EXPECT_FALSE(ChildrenShown(*coin->gameObject())) << "revealed later";
        }
    }
}

TEST_F(ItemTrackTest, AnItemNotDrawnShowsItsAlternativeInstead) {
    ItemInformation* key = Place("track/Key", {5, 0, 20});
    ItemInformation* magnet = Place("track/Magnet", {5, 0, 20});
    // Switched off first, so that finding it shown later proves that the key's placement did it.
    magnet->gameObject()->SetActive(false);
    // A chance of 0 rules the key out on each draw, and the 100 further down lets it in each time,
    // so the outcome does not depend on luck.
    key->percentShow = 0;
    key->objectOther = magnet->gameObject();
    key->CallStart();
    EXPECT_FALSE(Shown(*key->gameObject()));
    EXPECT_TRUE(Shown(*magnet->gameObject()));
    EXPECT_TRUE(magnet->startNow);

    // A plain group: each child item is shown and placed.
    GameObject* group = engine.CreateObject("Row");
    ItemInformation* a = Place("track/Coin", {-5, 1.2f, 20});
    ItemInformation* b = Place("track/Coin", {-5, 1.2f, 23});
    a->gameObject()->SetParent(group, true);
    b->gameObject()->SetParent(group, true);
    // One child is off itself and the other just through its group, so both ways of being hidden
    // have to be undone.
    a->gameObject()->SetActive(false);
    group->SetActive(false);
    key->objectOther = group;
    key->CallStart();
    EXPECT_TRUE(Shown(*a->gameObject()));
    EXPECT_TRUE(a->startNow && b->startNow);

    key->percentShow = 100;
    key->CallStart();
    EXPECT_TRUE(Shown(*key->gameObject()));
}

TEST_F(ItemTrackTest, GoalItemsHideWithoutAGoalOrOutsideItsListsAndTakeTheGoalsModel) {
    GameObject* modelT = engine.CreateObject("ModelT");
    GameObject* modelB = engine.CreateObject("ModelB");
    GameObject* box = engine.CreateObject("ModelBox");
    // Each letter is tied to its model by name; the word to be collected is set separately in the
    // next line.
    Modules::listChallenge = {{"T", modelT}, {"B", modelB}};
    Modules::listTextRequire = {"T", "B"};
    Modules::listMissions = {{Sprite{}, box}};

    Modules::dataChallengeUse = "";
    Modules::dataMissionsUse = "";
    EXPECT_FALSE(Shown(*Place("track/Letter", {0, 0, 20})->gameObject()));
    EXPECT_FALSE(Shown(*Place("track/MissionItem", {0, 0, 20})->gameObject()));

    Modules::dataChallengeUse = "challenge";
    Modules::dataMissionsUse = "mission";
    // T is already collected, so the next letter wanted is B, which is at index 1 of the word.
    Modules::listTextColect = {"T"};
    ItemInformation* letter = Place("track/Letter", {0, 0, 20});
    ASSERT_TRUE(Shown(*letter->gameObject()));
    EXPECT_EQ(letter->valueText, "B");
    EXPECT_EQ(letter->indexText, 1);
    ASSERT_TRUE(letter->meshShow);
    EXPECT_EQ(letter->meshShow->name, "ModelB(Clone)");
    EXPECT_EQ(letter->meshShow->parent(), letter->gameObject());
    // Placed again, the old model goes.
    letter->CallStart();
    // The replaced model needs a frame to go. After it a single child must be left, or each new
    // placement would add another model.
    Frames(1);
    EXPECT_EQ(letter->gameObject()->childCount(), 1);

    ItemInformation* mission = Place("track/MissionItem", {0, 0, 20});
    ASSERT_TRUE(mission->meshShow);
    EXPECT_EQ(mission->meshShow->name, "ModelBox(Clone)");

    // The word complete, a letter without a model, a mission index past the list: hidden.
    Modules::listTextColect = {"T", "B"};
    EXPECT_FALSE(Shown(*Place("track/Letter", {0, 0, 20})->gameObject()));
    Modules::listTextColect = {};
    // The word asks for a letter that has no entry among the models, so there would be nothing to
    // show.
    Modules::listTextRequire = {"Q"};
    EXPECT_FALSE(Shown(*Place("track/Letter", {0, 0, 20})->gameObject()));
    // The mission list has one entry, so index 0 is the sole valid one. The tests take the nearest
    // wrong value on each side, 1 and -1.
    Modules::indexItemMissions = 1;
    EXPECT_FALSE(Shown(*Place("track/MissionItem", {0, 0, 20})->gameObject()));
    Modules::indexItemMissions = -1;
    EXPECT_FALSE(Shown(*Place("track/MissionItem", {0, 0, 20})->gameObject()));
}

TEST_F(ItemTrackTest, CoinsAreRevealedWithinRangeAheadAndItemsLeftBehindAreHidden) {
    // The hero stands at z 0, so 50 is the last distance at which a coin is revealed and 50.01 is
    // just outside. Behind him the limit is 10: the key at -10 is taken back, while the one at
    // -9.99 stays.
    ItemInformation* atRange = Place("track/Coin", {5, 1.2f, 50});
    ItemInformation* beyond = Place("track/Coin", {5, 1.2f, 50.01f});
    ItemInformation* behindHero = Place("track/Coin", {5, 1.2f, -1});
    ItemInformation* lostAt = Place("track/Key", {5, 0, -10});
    ItemInformation* keptAt = Place("track/Key", {5, 0, -9.99f});
    Steps(2);
    EXPECT_TRUE(ChildrenShown(*atRange->gameObject()));
    // The flag drops once the coin is revealed, which marks the reveal as done.
    EXPECT_FALSE(atRange->checkShowItems);
    EXPECT_FALSE(ChildrenShown(*beyond->gameObject()));
    EXPECT_FALSE(ChildrenShown(*behindHero->gameObject())) << "reached the hero unrevealed";
    EXPECT_FALSE(Shown(*lostAt->gameObject()));
    EXPECT_TRUE(Shown(*keptAt->gameObject()));
}

TEST_F(ItemTrackTest, DuringFlightsOnlyElevatedItemsAreRevealed) {
    struct Case {
        const char* name;
        bool* flight;
        bool elevatedRevealed;
        bool coinRevealed;
    };
    // Stands in for a flight flag in the running case, so that the loop can switch each case on
    // and off in the same way.
    bool none = false;
    const Case cases[] = {
        {"running", &none, false, true},
        {"trampoline", &Modules::useJumper, true, true},
        {"rocket", &Modules::useRocket, true, false},
        {"head-start ride", &Modules::useCable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemInformation* coin = Place("track/Coin", {5, 1.2f, 20});
        ItemInformation* high = Place("track/Coin", {5, 27, 20});
        high->heightItem = true;
        // Placed again as elevated while no flight is on yet, since a rocket flight would already
        // turn the ordinary coin away at placement and its reveal could not be compared.
        high->CallStart();
        *c.flight = true;
        Steps(2);
        // The trampoline is the one case that reveals both kinds. The rocket and the head-start
        // ride leave ordinary coins hidden, and plain running leaves the elevated ones hidden.
        EXPECT_EQ(ChildrenShown(*high->gameObject()), c.elevatedRevealed);
        EXPECT_EQ(ChildrenShown(*coin->gameObject()), c.coinRevealed);
        *c.flight = false;
        none = false;
    }
}

TEST_F(ItemTrackTest, TheHeroTakesWhatItTouchesButNotAHiddenCoin) {
    // Slightly behind the hero, so it is not revealed any more, yet close enough to touch his
    // body. The contact alone must not count it.
    ItemInformation* hidden = Place("track/Coin", {0, 1.2f, -0.2f});
    Steps(3);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_TRUE(Shown(*hidden->gameObject()));

    ItemInformation* coin = ShownCoin({0, 1.2f, 0.2f});
    Steps(3);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_EQ(Modules::textCoinPlay->text, "1");
    EXPECT_FALSE(Shown(*coin->gameObject()));
    EXPECT_FALSE(coin->startNow);

    // Compared with the count from before, as the number of keys need not start at 0.
    const int keys = Modules::totalKey;
    ItemInformation* key = Place("track/Key", {0, 0, 0});
    Steps(3);
    EXPECT_EQ(Modules::totalKey, keys + 1);
    EXPECT_FALSE(Shown(*key->gameObject()));

    // Nothing is taken outside play.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::useBonus = true;
    ItemInformation* box = Place("track/MysteryBox", {0, 0, 0});
    // The box lies right on the hero as the key did, so the status is what keeps it from being
    // taken.
    Steps(3);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_TRUE(Shown(*box->gameObject()));
}

TEST_F(ItemTrackTest, FlightItemsMoveTheHeroOntoThemAndStartTheirFlight) {
    // Set off the hero's position to the side and ahead, but close enough to touch. The hero must
    // still end on the middle lane, number 0.
    ItemInformation* trampoline = Place("track/Trampoline", {0.4f, 0, 0.3f});
    Steps(2);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_TRUE(Shown(*trampoline->gameObject())) << "a trampoline stays";
    // A trampoline flight has no panel of its own, unlike the jetpack below.
    EXPECT_EQ(Panels().size(), 0u);

    Place("track/Jetpack", Position());  // where the trampoline has lifted the hero
    Steps(2);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_FALSE(Modules::useJumper) << "the rocket replaces the trampoline";
    EXPECT_NE(Panel(TypeItems::jetpack), nullptr);
}

TEST_F(ItemTrackTest, ABalloonIsCarriedByTheHeroAndTunnelMarkersOnlySwitchTheRide) {
    ItemInformation* balloon = Place("track/Balloon", Position());
    Steps(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(Modules::useRocket);
    // The carried balloon is not the placed item: the item is hidden after the contact, while this
    // one hangs on the hero. Its collider is off, so it cannot touch anything on the way.
    GameObject* carried = hero->myHotAirBalloon.Get();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->parent(), hero->gameObject());
    EXPECT_FALSE(carried->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(Shown(*balloon->gameObject()));
    // The balloon left the status at flyScene, and nothing is taken outside play, so without this
    // the markers would have no effect.
    Modules::statusGame = StatusGame::play;

    // Tunnel markers only switch the head-start ride and stay where they are.
    ItemInformation* tunnel = Place("track/TunnelStart", Position());
    Steps(2);
    // The start marker forbids the ride and the end marker allows it again. Both stay on the track
    // after the contact.
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(Shown(*tunnel->gameObject()));
    Place("track/TunnelEnd", Position());
    Steps(2);
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(ItemTrackTest, AClearanceAroundTheHeroSparesGatesAndTunnelMarkers) {
    const std::pair<const char*, bool> cases[] = {{"track/Coin", false},
                                                  {"track/Magnet", false},
                                                  {"track/Gate", true},
                                                  {"track/TunnelStart", true},
                                                  {"track/TunnelEnd", true}};
    for (const auto& [name, kept] : cases) {
        ItemInformation* item = Place(name, {5, 0, 60});
        // Called directly on each item, so the test covers which kinds are spared and not how far
        // the clearance reaches.
        HeroController::ClearItem(*item->gameObject());
        EXPECT_EQ(Shown(*item->gameObject()), kept) << name;
        // A cleared item also loses its placed state, while a spared one has to keep it and go on
        // working.
        EXPECT_EQ(item->startNow, kept) << name;
    }
}

TEST_F(ItemTrackTest, AMagnetPullsShownCoinsAroundItAndEachCountsOnce) {
    MagnetController* field = Field(TypeMagnet::magnet, {0, 1.5f, 0});
    field->speedMove = 0.5f;
    GameObject* chunk = engine.CreateObject("Chunk");
    ItemInformation* near = ShownCoin({5, 1.2f, 6});
    // Given a parent so that both changes can be seen: the coin leaves the chunk for its flight
    // and returns to it afterwards.
    near->gameObject()->SetParent(chunk, true);
    ItemInformation* hidden = Place("track/Coin", {-5, 1.2f, -3});  // reached the hero unrevealed
    // About 12 units from the field and out of its reach, where the near coin is about 7.8 away.
    // The hidden coin is closer than both, at about 5.8, and is passed over because it was not
    // revealed.
    ItemInformation* far = ShownCoin({0, 1.2f, 12});
    Steps(2);
    auto* pull = near->GetComponent<MoveToMagnet>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->myMagnet.Get(), field->gameObject());
    EXPECT_EQ(near->gameObject()->parent(), nullptr) << "it leaves its chunk";
    // The collider is off during the flight, so passing through the hero's body cannot count the
    // coin a second time.
    EXPECT_FALSE(near->GetComponent<Collider>()->enabled());
    EXPECT_EQ(hidden->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(far->GetComponent<MoveToMagnet>(), nullptr);

    Steps(40);
    EXPECT_EQ(Modules::coinPlayer, 1) << "counted once, though it flew through the hero";
    EXPECT_FALSE(Shown(*near->gameObject()));
    // After it is counted the coin is as it was before the pull, with its parent and collider back
    // and the pull removed, but switched off.
    EXPECT_EQ(near->gameObject()->parent(), chunk);
    EXPECT_TRUE(near->GetComponent<Collider>()->enabled());
    EXPECT_EQ(near->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(Modules::textCoinPlay->text, "1");
}

TEST_F(ItemTrackTest, AShoeOrBoardFieldPullsOnlyTheCoinsBelowAndBehindTheHeroAndGivesWay) {
    struct Case {
        const char* name;
        TypeMagnet field;
        bool magnetOn;
        bool shoesOn;
        bool pulls;
    };
    // The rows fix an order among the fields: the magnet comes before the shoes and the shoes
    // before the board. A field that has to give way pulls nothing at all.
    const Case cases[] = {
        {"shoes", TypeMagnet::sneaker, false, true, true},
        {"shoes beside the magnet", TypeMagnet::sneaker, true, true, false},
        {"board", TypeMagnet::hoverboard, false, false, true},
        {"board beside the shoes", TypeMagnet::hoverboard, false, true, false},
        {"board beside the magnet", TypeMagnet::hoverboard, true, false, false},
    };
    const Vec3 heroAt = Position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::useMagnet = c.magnetOn;
        Modules::usePower = c.shoesOn;
        MagnetController* field = Field(c.field, heroAt);
        // Offsets from the hero: 1 below, 2 behind and 0.4 to the side, so still in his lane. Each
        // of the other three coins breaks one of these conditions: ahead, in the next lane, or
        // above him.
        ItemInformation* jumpedOver = ShownCoin(heroAt + Vec3{0.4f, -1, -2});
        ItemInformation* ahead = ShownCoin(heroAt + Vec3{0, -1, 2});
        ItemInformation* otherLane = ShownCoin(heroAt + Vec3{5, -1, -2});
        ItemInformation* above = ShownCoin(heroAt + Vec3{0, 1.2f, -2});
        Steps(6);
        auto* pull = jumpedOver->GetComponent<MoveToMagnet>();
        EXPECT_EQ(pull != nullptr, c.pulls);
        if (pull) {
            // The coin flies to the hero and not to the field's own object, unlike with a magnet
            // field.
            EXPECT_EQ(pull->myMagnet.Get(), hero->gameObject());
        }
        for (ItemInformation* left : {ahead, otherLane, above})
            EXPECT_EQ(left->GetComponent<MoveToMagnet>(), nullptr);
        // Field and coins go before the next case, and the frame below lets them disappear. A
        // field left over could pull the next case's coins and hide a wrong result.
        engine.Destroy(field->gameObject());
        for (ItemInformation* coin : {jumpedOver, ahead, otherLane, above})
            engine.Destroy(coin->gameObject());
        Frames(1);
    }
}

TEST_F(ItemTrackTest, ACoinInFlightWhenTheRunIsLostGoesBackUncounted) {
    // So slow that the coin, about 3 units away, is still in the air when the run ends.
    Field(TypeMagnet::magnet, {5, 1.5f, 12})->speedMove = 0.01f;
    ItemInformation* coin = ShownCoin({5, 1.2f, 9});
    Steps(3);
    ASSERT_NE(coin->GetComponent<MoveToMagnet>(), nullptr);
    Modules::statusGame = StatusGame::over;
    Steps(2);
    EXPECT_EQ(Modules::coinPlayer, 0);
    // The coin is hidden and loses its placed state just like a collected one, but the count stays
    // at 0 and the pull is removed.
    EXPECT_FALSE(Shown(*coin->gameObject()));
    EXPECT_FALSE(coin->startNow);
    EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(ItemTrackTest, ChunkItemsKnowTheirChancesAndAlternatives) {
    // Placed far ahead of the hero, so that reveal and contact play no part in what is read here.
    GameObject* chunk = engine.Instantiate(*engine.Template("chunks/C16"), Vec3{0, 0, 200}, Quat::Identity());
    ASSERT_NE(chunk, nullptr);
    const auto* letter = chunk->Find("Displays/Letter1")->GetComponent<ItemInformation>();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->typeItem, TypeItems::challenge);
    EXPECT_EQ(letter->percentShow, 60);
    // Compares objects, not names: the alternative has to be the key inside this very copy of the
    // chunk.
    EXPECT_EQ(letter->objectOther.Get(), chunk->Find("Insteads/Key1"));
}

}  // namespace
}  // namespace tb::testing
