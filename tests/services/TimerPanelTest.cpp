// The power-up timer panels: the two-column slot layout with and without a boost owned, a freed
// slot used again, a second pick-up restarting its panel, and what a new panel shows.

#include <gmock/gmock.h>

#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "state/PanelShowUseItem.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

// Drives Modules::SetPanelShowItem in a scene that holds just a canvas with an empty MesItems
// container, then reads the result back from that container's children. SetUp puts the container
// and both panel templates into the Modules statics, which has to happen before any pick-up.
// PickUp sends power-ups through one after another and records slot, position and source template;
// it finds each panel with PanelOf, which searches the list built by Panels. The tests change
// boosts, levels and templates in the same statics between pick-ups to steer where a panel goes
// and what it shows.
class TimerPanelTest : public StateTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(R"({ "objects": [
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ { "name": "MesItems" } ] } ] })")));
        Modules::containMesItems = engine.Find("Canvas/MesItems");
        Modules::panelShowEatItemsLeft = engine.Template("panelShowEatItemsLeft");
        Modules::panelShowEatItemsRight = engine.Template("panelShowEatItemsRight");
        ASSERT_TRUE(Modules::panelShowEatItemsLeft && Modules::panelShowEatItemsRight);
    }

    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> out;
        // A destroyed panel can still be a child until a later frame, so it is filtered out here.
        // A child without the component goes in as a null entry, which still counts in size() and
        // is why PanelOf tests the pointer.
        for (GameObject* child : Modules::containMesItems->children())
            if (!child->isDestroying()) out.push_back(child->GetComponent<PanelShowUseItem>());
        return out;
    }
    PanelShowUseItem* PanelOf(TypeItems kind) const {
        for (PanelShowUseItem* p : Panels())
            if (p && p->codeItemNow == kind) return p;
        return nullptr;
    }
    // Slot, and the place a panel sits at, for each power-up picked up in turn.
    struct Placed {
        int slot;
        Vec3 position;
        std::string look;
    };
    std::vector<Placed> PickUp(std::initializer_list<TypeItems> kinds) {
        std::vector<Placed> out;
        for (TypeItems kind : kinds) {
            Modules::SetPanelShowItem(kind, Sprite{});
            PanelShowUseItem* p = PanelOf(kind);
            // A pick-up that shows no panel ends the list early, so ElementsAre fails on the
            // length instead of the test reading through null.
            if (!p) return out;
            const std::string& name = p->gameObject()->name;
            // The instance name is cut at its first '(' to leave the template's name. Without a
            // '(' find gives npos and substr keeps the whole name.
            out.push_back({p->numberSlot, p->transform().localPosition(), name.substr(0, name.find('('))});
        }
        return out;
    }
};

// Positions are compared exactly, which works because the expected coordinates are whole numbers.
// The empty description lets gmock build one from the matcher's name and values.
MATCHER_P3(IsPlaced, slot, position, look, "") {
    return arg.slot == slot && arg.position == position && arg.look == look;
}

TEST_F(TimerPanelTest, PanelsFillBothColumnsRowByRowOrOnlyTheRightOneWhenABoostIsOwned) {
    using ::testing::ElementsAre;
    // Even slots sit on the left and odd ones on the right, with the row being slot / 2: slot 2 is
    // left row 1 at y 60, slot 5 is right row 2 at y 120.
    const auto left = [](int row) { return Vec3{-490, row * 60.0f, 0}; };
    const auto right = [](int row) { return Vec3{250, row * 60.0f, 0}; };

    EXPECT_THAT(PickUp({TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint}),
                ElementsAre(IsPlaced(0, left(0), "panelShowEatItemsLeft"),
                            IsPlaced(1, right(0), "panelShowEatItemsRight"),
                            IsPlaced(2, left(1), "panelShowEatItemsLeft")));

    // The boost buttons keep the left column for themselves.
    for (int* owned : {&Modules::totalHeadStart, &Modules::totalScoreBooster}) {
        SCOPED_TRACE(owned == &Modules::totalHeadStart ? "head start" : "score booster");
        // A copy of the child list, so that destroying the panels cannot disturb the loop that
        // walks it.
        const std::vector<GameObject*> old = Modules::containMesItems->children();
        for (GameObject* child : old) engine.DestroyImmediate(child);
        // Both counts go back to zero first, so each pass owns exactly one boost; otherwise the
        // second pass would still have the head start from the first.
        Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        *owned = 1;
        EXPECT_THAT(PickUp({TypeItems::sneaker, TypeItems::magnet, TypeItems::hoverboard}),
                    ElementsAre(IsPlaced(1, right(0), "panelShowEatItemsRight"),
                                IsPlaced(3, right(1), "panelShowEatItemsRight"),
                                IsPlaced(5, right(2), "panelShowEatItemsRight")));
    }
}

TEST_F(TimerPanelTest, ASlotFreedInTheMiddleIsTakenAgain) {
    PickUp({TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint});
    // The magnet's panel (slot 1) ends; it is on its way out in this very frame.
    engine.Destroy(PanelOf(TypeItems::magnet)->gameObject());
    // Slots 0 and 2 are held, so 1 is the lowest free one, even though the magnet's object has not
    // had a frame to go away.
    EXPECT_EQ(PickUp({TypeItems::jetpack})[0].slot, 1);
    engine.Frame(1.0f / 60);
    engine.Destroy(PanelOf(TypeItems::sneaker)->gameObject());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(PickUp({TypeItems::magnet})[0].slot, 0);
    // Magnet, jetpack and xpoint now hold slots 0, 1 and 2, which leaves 3 as the next.
    EXPECT_EQ(PickUp({TypeItems::hoverbike})[0].slot, 3);

    // With a boost owned, an even slot that is free is passed over.
    Modules::totalHeadStart = 2;
    // Slots 0 to 3 are taken and 4 belongs to the left column, so the panel lands in 5.
    EXPECT_EQ(PickUp({TypeItems::hoverboard})[0].slot, 5);
}

TEST_F(TimerPanelTest, ASecondPickUpRestartsItsPanelInsteadOfAddingOne) {
    Modules::levelUpgradePower = 2;  // 5 to 10 s plus 2 × 3
    Modules::SetPanelShowItem(TypeItems::sneaker, Sprite{});
    Modules::SetPanelShowItem(TypeItems::magnet, Sprite{});
    engine.Frame(1.0f / 60);  // the open animation has taken its trigger
    PanelShowUseItem* shoes = PanelOf(TypeItems::sneaker);
    EXPECT_EQ(shoes->timeUseItem, (Vec2{11, 16}));
    Animator* animator = shoes->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // A pending close and a zero time imitate a panel about to end; the second pick-up has to undo
    // both.
    animator->SetTrigger("TriClose");
    shoes->timeUseItem = {0, 0};
    // The level changes between the pick-ups, so 14 to 19 s (5 to 10 plus 3 × 3) proves the time
    // is worked out anew and not put back from the first one.
    Modules::levelUpgradePower = 3;

    Modules::SetPanelShowItem(TypeItems::sneaker, Sprite{});
    EXPECT_EQ(Panels().size(), 2u);
    EXPECT_EQ(shoes->numberSlot, 0);
    EXPECT_EQ(shoes->timeUseItem, (Vec2{14, 19}));
    // Checked before the next frame, because the animator uses up the trigger when it runs.
    EXPECT_TRUE(animator->IsTriggerSet("TriOpen"));
    EXPECT_FALSE(animator->IsTriggerSet("TriClose"));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(TimerPanelTest, ANewPanelShowsItsIconAFullBarAndTheBoardsLeft) {
    // Leftovers in the template must not show through.
    engine.Template("panelShowEatItemsLeft")->Find("Body/Track/RunTime")->GetComponent<Image>()->fillAmount =
        0.2f;
    engine.Template("panelShowEatItemsLeft")->Find("Body/Number")->GetComponent<Text>()->text = "9";
    Modules::totalSkis = 5;
    Sprite board;
    board.texture = "iconHoverboard";
    // The first panel takes slot 0 and so comes from the left template, the one given leftovers
    // above.
    Modules::SetPanelShowItem(TypeItems::hoverboard, board);
    GameObject* panel = PanelOf(TypeItems::hoverboard)->gameObject();
    EXPECT_EQ(panel->Find("Body/Icon")->GetComponent<Image>()->sprite, board);
    EXPECT_EQ(panel->Find("Body/Track/RunTime")->GetComponent<Image>()->fillAmount, 1.0f);
    // The number is one less than totalSkis: 5 gives "4".
    EXPECT_EQ(panel->Find("Body/Number")->GetComponent<Text>()->text, "4");
    EXPECT_EQ(PanelOf(TypeItems::hoverboard)->timeUseItem, Modules::GetTimeItemUse(TypeItems::hoverboard));
    EXPECT_EQ(panel->GetComponents<PanelShowUseItem>().size(), 1u);
    EXPECT_TRUE(panel->GetComponent<Animator>()->IsTriggerSet("TriOpen"));

    Modules::SetPanelShowItem(TypeItems::xpoint, Sprite{});
    EXPECT_EQ(PanelOf(TypeItems::xpoint)->gameObject()->Find("Body/Number")->GetComponent<Text>()->text, "");
}

TEST_F(TimerPanelTest, WithoutTheContainerOrItsTemplatesNothingIsShown) {
    Modules::panelShowEatItemsRight = nullptr;
    Modules::SetPanelShowItem(TypeItems::sneaker, Sprite{});
    Modules::SetPanelShowItem(TypeItems::magnet, Sprite{});  // slot 1 would need the right template
    // The sneaker's panel uses slot 0 and the left template, so it still appears; one missing
    // template stops just the panels that need it.
    EXPECT_EQ(Panels().size(), 1u);
    Modules::containMesItems = nullptr;
    Modules::SetPanelShowItem(TypeItems::xpoint, Sprite{});
    // Looked up through the engine, since Panels() reads the container pointer that has just been
    // cleared. The one child is the sneaker's panel from before.
    EXPECT_EQ(engine.Find("Canvas/MesItems")->childCount(), 1);
}

}  // namespace
}  // namespace tb::testing
