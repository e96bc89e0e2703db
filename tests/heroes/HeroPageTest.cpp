// The hero page of the game scene on the shipped catalogue: what it shows on opening, buying and
// selecting heroes and boards for coins (the price always the template's), the error caption and
// its second, the boards tab's rider, the spinning thumbnail, and the way back to the menu with
// the new hero and board.

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "progression/RotateZModels.h"
#include "tests/heroes/HeroPageFixture.h"

namespace tb::testing {
namespace {

// Looks the price up in the templates themselves, with the fraction cut off, and gives -1 for a
// code that has no template.
int HeroPrice(const std::string& code) {
    for (const auto& t : Modules::listHeroUse) {
        if (t->GetComponent<HeroController>()->idHero == code)
            return static_cast<int>(t->GetComponent<HeroController>()->costHero);
    }
    return -1;
}

TEST_F(HeroPageTest, OpensOnTheSelectedHeroWithOnlyItsThumbnailLitAndInView) {
    struct Case {
        const char* selected;
        int index;
    };
    // Takes the first, a middle and the last hero, so that both ends of the scroll positions are
    // covered. All three share one scene, which is why each pass goes home before the next opens
    // the page.
    for (const Case c : {Case{"001", 0}, Case{"004", 3}, Case{"006", 5}}) {
        SCOPED_TRACE(c.selected);
        Modules::codeHeroUse = c.selected;
        // For the first case this list holds "001" twice; the strip must still show six
        // thumbnails, one for each template.
        Modules::listHeroUnlock = {"001", c.selected};
        Open();
        EXPECT_EQ(Caption(true), "SELECTED");
        EXPECT_EQ(Lit(true), std::vector<std::string>{c.selected});
        std::vector<std::string> codes;
        for (ChangeImageClick* t : Thumbs(true)) codes.push_back(t->codeObject);
        EXPECT_EQ(codes, (std::vector<std::string>{"001", "002", "003", "004", "005", "006"}));
        // The strip's scroll position is looked up by the hero's place in the catalogue: "004" is
        // the fourth entry, so index 3.
        EXPECT_FLOAT_EQ(heroes->contentHero->anchoredPosition.x,
                        heroes->valueScrollHero[static_cast<size_t>(c.index)]);
        ASSERT_NE(heroes->heroShown(), nullptr);
        EXPECT_EQ(heroes->heroShown()->GetComponent<HeroController>()->idHero, c.selected);
        heroes->ButtonGoHomeClick();
        Frames(2);
    }
}

TEST_F(HeroPageTest, TheStripFillsOneThumbnailAPhysicsStep) {
    // Presses the button directly instead of calling Open, because Open waits until the strip is
    // complete and the growth could no longer be counted.
    ASSERT_TRUE(Click("Hero"));
    std::vector<int> counts;
    // Two steps more than there are heroes, to show that the count stays at six once the strip is
    // full.
    for (int i = 0; i < 8; ++i) {
        engine.Frame(0.02f);  // one physics step a frame
        counts.push_back(heroes->contentHero->gameObject()->childCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
}

// Heroes and boards alike: the press on the caption with the coins there are.
TEST_F(HeroPageTest, BuyingOrSelectingTakesThePriceOfTheTemplate) {
    struct Case {
        bool hero;
        const char* code;
        bool owned;
        int coins;
        const char* shown;    // the caption before the press
        const char* pressed;  // right after it
        int coinsAfter;
        bool selectedAfter;
    };
    // Each refusal is one coin short of the price and the first purchase has exactly the price, so
    // the limit is tested from both sides. With 30000 coins a price of 25000 leaves 5000. The
    // owned items are selected with 0 and 7 coins, which shows that selecting costs nothing.
    const Case cases[] = {
        {true, "002", false, 10000, "10000", "SELECTED", 0, true},
        {true, "002", false, 9999, "10000", "NOT ENOUGH", 9999, false},
        {true, "005", false, 30000, "25000", "SELECTED", 5000, true},
        {true, "003", true, 0, "UNLOCKED", "SELECTED", 0, true},
        {false, "002", false, 10000, "10000", "SELECTED", 0, true},
        {false, "006", false, 24999, "25000", "NOT ENOUGH", 24999, false},
        {false, "004", true, 7, "UNLOCKED", "SELECTED", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hero ? "hero " : "board ") + c.code + " with " + std::to_string(c.coins));
        // The keys must go before the relaunch reads them, or the coins, items and choices of the
        // previous case would carry over into this one.
        for (const char* key :
             {"SaveCoin", "SaveHeroUnlock", "SaveSkisUnlock", "SaveBodyHero", "SaveSkisHero"}) {
            store->DeleteKey(key);
        }
        Relaunch();
        // The catalogue has to be back before the scene loads, because the hero page builds its
        // strip and its prices from these templates.
        Modules::listHeroUse = catalogueHeroes;
        Modules::listSkisUse = catalogueBoards;
        LoadScene();
        // LoadScene can fail without ending this test, and the page pointer would then be
        // unusable.
        if (HasFatalFailure()) return;
        Modules::totalCoin = c.coins;
        // Saved as well as set, because the relaunch at the end reads the stored amount. A refusal
        // has to leave exactly this number there.
        Modules::SaveCoin();
        // A reference to the real list, so that the push below changes the game's own state and
        // the matching save call stores it.
        auto& owned = c.hero ? Modules::listHeroUnlock : Modules::listSkisUnlock;
        if (c.owned) {
            owned.push_back(c.code);
            if (c.hero)
                Modules::SaveListHeroUnlock();
            else
                Modules::SaveListSkisUnlock();
        }
        Open();
        if (!c.hero) BoardsTab();
        // Showing an item comes first, since the caption button acts on the item being shown and
        // takes no code of its own.
        if (c.hero)
            heroes->ButtonHeroClick(c.code);
        else
            heroes->ButtonSkisClick(c.code);
        EXPECT_EQ(Caption(c.hero), c.shown);
        if (c.hero)
            heroes->ButtonCoinHeroClick();
        else
            heroes->ButtonCoinSkisClick();
        EXPECT_EQ(Caption(c.hero), c.pressed);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        // The coin text follows a purchase: 30000 becomes 5000 in the third case. After a refusal
        // or a plain selection it still shows the starting amount.
        EXPECT_EQ(heroes->textCoin->text,
                  c.selectedAfter && !c.owned ? std::to_string(c.coinsAfter) : std::to_string(c.coins));
        // A successful press on the caption moves the status to over, whether it bought or just
        // selected; a refused one leaves the status alone.
        EXPECT_EQ(Modules::statusGame == StatusGame::over, c.selectedAfter);

        // What a new launch finds in the saved data.
        Relaunch();
        // The relaunch comes first, so the values compared below are the ones read back from the
        // store and not those left in memory by the presses.
        Modules::listHeroUse = catalogueHeroes;
        Modules::listSkisUse = catalogueBoards;
        const auto& ownedAfter = c.hero ? Modules::listHeroUnlock : Modules::listSkisUnlock;
        const std::string& use = c.hero ? Modules::codeHeroUse : Modules::codeSkisUse;
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        // Counts entries instead of searching for one, so an item stored twice fails too.
        // Selecting an item that is already owned must not add it again.
        EXPECT_EQ(std::count(ownedAfter.begin(), ownedAfter.end(), c.code),
                  c.selectedAfter || c.owned ? 1 : 0);
        // After a refusal the choice is still the starting "001", even though the refused item was
        // on show.
        EXPECT_EQ(use, c.selectedAfter ? c.code : "001");
        if (c.selectedAfter && !c.owned) {
            // A purchase is added behind the first item, so buying "002" gives "001", "002".
            EXPECT_EQ(ownedAfter, (std::vector<std::string>{"001", c.code}));
        }
    }
}

TEST_F(HeroPageTest, NotEnoughLastsOneSecondAndPressesDuringItDoNothing) {
    // One coin less than the price of "002", so the first press is refused.
    Modules::totalCoin = 9999;
    Open();
    heroes->ButtonHeroClick("002");
    // Taken while the price is showing, before the refusal recolours the caption, to have
    // something to compare with afterwards.
    const Color normal = CaptionColor(true);
    heroes->ButtonCoinHeroClick();
    EXPECT_EQ(Caption(true), "NOT ENOUGH");
    EXPECT_EQ(CaptionColor(true), heroes->colorError);
    Seconds(0.5f);
    Modules::totalCoin = 10000;  // enough now, but the second is not over
    heroes->ButtonCoinHeroClick();
    EXPECT_EQ(Caption(true), "NOT ENOUGH");
    EXPECT_EQ(Modules::totalCoin, 10000);
    // Together with the first half second this makes 1.1 seconds, or 66 frames, since the refusal.
    // Had the second press restarted the error, just 0.6 seconds of it would be over and the
    // caption would still show it.
    Seconds(0.6f);
    EXPECT_EQ(Caption(true), "10000");
    EXPECT_EQ(CaptionColor(true), normal);
    // The same press with the same coins now goes through, which shows that it was the running
    // error that blocked it before.
    heroes->ButtonCoinHeroClick();
    EXPECT_EQ(Caption(true), "SELECTED");
    EXPECT_EQ(Modules::totalCoin, 0);
}

// A caption is a picture of the price, not the price: a translated, shortened or stale caption
// must neither make an item cheaper nor make a code without a template buyable.
TEST_F(HeroPageTest, TheCaptionNeverSetsThePriceAndACodeWithoutTemplateCannotBeBought) {
    // One coin short of the real price but far more than the false caption of 5 set below. A price
    // read from the text would let the purchase through and leave 9994 coins.
    Modules::totalCoin = 9999;
    Open();
    heroes->ButtonHeroClick("002");
    heroes->textValueHero->text = "5";
    heroes->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 9999);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    // Waits out the error. During it a press does nothing, so the check on the unknown code would
    // pass without testing anything, and the caption has to return to the price first.
    Seconds(1.1f);

    // No template carries this code. The preview is emptied while the caption still shows the
    // price of "002", so the press below meets a believable price with nothing behind it.
    heroes->ButtonHeroClick("099");
    EXPECT_EQ(heroes->heroShown(), nullptr) << "no preview for a code without a template";
    EXPECT_EQ(Caption(true), "10000") << "the caption keeps its last text";
    heroes->ButtonCoinHeroClick();
    EXPECT_EQ(Modules::totalCoin, 9999);
    // The code must reach neither the list of owned heroes nor, below, the selected hero.
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::codeHeroUse, "001");
    // Confirms that the 10000 used in these tests is the template's own price and was not changed
    // by the edited caption.
    EXPECT_EQ(HeroPrice("002"), 10000);
}

TEST_F(HeroPageTest, TheBoardsTabShowsTheChosenHeroOnOneBoardAtATime) {
    Open();
    heroes->ButtonHeroClick("003");
    BoardsTab();
    EXPECT_TRUE(Shown(heroes->panelBuySkis));
    EXPECT_FALSE(Shown(heroes->panelBuyHero));
    // Three boards in a row, not in strip order, so that each one has to replace the one before
    // it.
    for (const char* code : {"002", "005", "003"}) {
        SCOPED_TRACE(code);
        // Goes through the thumbnail's own click with the handler's name, so the way from the
        // thumbnail to the page is tested too.
        Thumb(false, code)->ButtonClick("ButtonSkisClick");
        Frames(1);
        GameObject* rider = heroes->heroShown();
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->GetComponent<HeroController>()->idHero, "003");
        std::vector<GameObject*> boards;
        std::vector<GameObject*> stack{rider};
        // Walks everything below the rider with a stack of its own, because the board may hang at
        // any depth. Two objects named "Skis" would mean that the previous board was left on the
        // rider.
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->name == "Skis") boards.push_back(o);
            for (GameObject* child : o->children()) stack.push_back(child);
        }
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0]->GetComponent<SkisController>()->idSkis, code);
        EXPECT_EQ(Lit(false), std::vector<std::string>{code});
    }
    EXPECT_EQ(Modules::codeSkisUse, "001") << "looking is not choosing";
}

TEST_F(HeroPageTest, OnlyTheActiveBoardThumbnailSpinsAndAStoppedOneIsBackAtItsAngle) {
    Open();
    BoardsTab();
    // The spinning model is the second child of a thumbnail; the first is the badge that is
    // checked at the end.
    auto spinner = [&](const char* code) {
        return Thumb(false, code)->gameObject()->child(1)->GetComponent<RotateZModels>();
    };
    // Compares two rotations by the product of their quaternions, which is 1 or -1 when they are
    // equal, since a quaternion and its negative are the same rotation. The margin of 1e-4
    // corresponds to a turn of about 1.6 degrees. A model that had made exactly one full turn
    // would read as not turned.
    auto turned = [&](const char* code) {
        const RotateZModels* s = spinner(code);
        const Quat now = s->transform().localRotation(), origin = Quat::Euler(s->originAngle);
        return std::fabs(
                   std::fabs(now.x * origin.x + now.y * origin.y + now.z * origin.z + now.w * origin.w) - 1) >
               1e-4f;
    };
    Seconds(0.5f);
    EXPECT_TRUE(turned("001"));
    for (const char* code : {"002", "003", "004", "005", "006"}) EXPECT_FALSE(turned(code)) << code;
    Thumb(false, "004")->ButtonClick("ButtonSkisClick");
    Seconds(0.5f);
    EXPECT_FALSE(turned("001"));
    // Compares the angles exactly: the stopped model has to be set back to its starting angle, and
    // stopping close to it is not enough.
    EXPECT_EQ(spinner("001")->transform().localEulerAngles(), spinner("001")->originAngle);
    EXPECT_TRUE(turned("004"));
    auto badgeLayer = [&](const char* code) {
        return engine.layers().LayerToName(Thumb(false, code)->gameObject()->child(0)->layer);
    };
    // The badge is switched by layer as well: the active board's badge is on "Default", that of
    // the board left behind on "KZP-Night".
    EXPECT_EQ(badgeLayer("004"), "Default");
    EXPECT_EQ(badgeLayer("001"), "KZP-Night");
}

TEST_F(HeroPageTest, PreviewsStayOffTheRunAndHomeRebuildsTheMenuOnlyAfterASelection) {
    // Kept to tell later whether the menu still has the same hero object or was given a new one.
    GameObject* menuHero = Modules::mainCharacter.Get();
    ASSERT_NE(menuHero, nullptr);
    Open();
    heroes->ButtonHeroClick("004");
    BoardsTab();
    // The board models on the strip must not have a body, or the physics of the scene would act on
    // them.
    for (ChangeImageClick* t : Thumbs(false))
        EXPECT_EQ(t->gameObject()->child(1)->GetComponentInChildren<Rigidbody>(true), nullptr);
    const HeroController* preview = heroes->heroShown()->GetComponent<HeroController>();
    EXPECT_EQ(preview->onlyShowMenu, 2);
    EXPECT_EQ(heroes->heroShown()->GetComponent<Rigidbody>(), nullptr);
    // Looking at another hero must not put the preview in the place of the menu's hero.
    EXPECT_EQ(Modules::mainCharacter.Get(), menuHero);

    ASSERT_TRUE(Click("Home"));
    Frames(2);
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(Modules::containHeroConstruct));
    EXPECT_EQ(Modules::mainCharacter.Get(), menuHero) << "nothing chosen: the menu stays as it was";

    // Enough for both purchases, so that this second visit ends with a new hero and a new board.
    Modules::totalCoin = 50000;
    Open();
    heroes->ButtonHeroClick("004");
    heroes->ButtonCoinHeroClick();
    BoardsTab();
    heroes->ButtonSkisClick("003");
    heroes->ButtonCoinSkisClick();
    // Leaves by the back key this time, where the first visit used the Home button, so both ways
    // out are covered.
    PressBack();
    Frames(2);
    EXPECT_FALSE(Shown(Modules::containHeroConstruct));
    ASSERT_NE(Modules::mainCharacter.Get(), nullptr);
    // A different object, not just a different look: after a selection the menu's hero is made
    // anew.
    EXPECT_NE(Modules::mainCharacter.Get(), menuHero);
    const HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>();
    EXPECT_EQ(hero->idHero, "004");
    ASSERT_TRUE(hero->mySkis);
    EXPECT_EQ(hero->mySkis->GetComponent<SkisController>()->idSkis, "003") << "the board a double tap mounts";
    // The selection had set the status to over; going home has to bring it back to menu.
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(HeroPageTest, PlayLeavesThePageIntoARunOfTheSelectedHero) {
    Modules::totalCoin = 10000;
    // With the tutorial switched off the run starts as a normal one.
    Modules::gameGuide = "NO";
    Open();
    heroes->ButtonHeroClick("002");
    heroes->ButtonCoinHeroClick();
    ASSERT_TRUE(Click("Play"));
    // The run does not start in the frame of the press, so the test waits for the status before it
    // looks at the page and the hero.
    ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
    EXPECT_FALSE(Shown(Modules::containHeroConstruct));
    EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, "002");
}

// The board a hero carries on its back wears the look of the selected board.
TEST_F(HeroPageTest, TheBoardOnTheBackWearsTheSelectedLook) {
    for (const char* code : {"001", "005", "006"}) {
        SCOPED_TRACE(code);
        Modules::codeSkisUse = code;
        GameObject* back = Modules::GetChildObject(Modules::mainCharacter.Get(), "SkisBack");
        ASSERT_NE(back, nullptr);
        // The look is picked when the object is switched on, so changing the code alone would show
        // nothing. Off and on again makes it read the code afresh.
        back->SetActive(false);
        back->SetActive(true);
        const MeshRef& mesh = back->GetComponent<MeshRenderer>()->mesh;
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, std::string("hoverboard") + code);
    }
    // A code with no look keeps the last one.
    Modules::codeSkisUse = "077";
    // The loop above ended on "006", which is why that is the look expected to remain.
    GameObject* back = Modules::GetChildObject(Modules::mainCharacter.Get(), "SkisBack");
    back->SetActive(false);
    back->SetActive(true);
    EXPECT_EQ(back->GetComponent<MeshRenderer>()->mesh->name, "hoverboard006");
}

}  // namespace
}  // namespace tb::testing
