// The shop page of the game scene: the upgrade prices and presses, the one-use items with their
// limits, the box opened at once, the rows that open one at a time, the tabs, and the ways back.

#include "progression/PageOpenMysteryBox.h"
#include "tests/shop/ShopFixture.h"

namespace tb::testing {
namespace {

// Checks the shop page by setting the Modules counters to a chosen state, pressing a button and
// comparing what follows in the counters, the saved values and the labels. Rows are reached by
// panel and row name, and their button components are pressed directly, while tabs and page
// changes go through clicks on named UI buttons. OpenShop starts from the menu, so a test that
// opens the page again first has to find its way back there. Seconds lets timed notes run out, and
// Steps advances the row animation one fixed step at a time. Red text marks a refused purchase.
constexpr Color kRed{1, 0, 0, 1};

TEST_F(ShopTest, TheUpgradePriceDoublesFromFiveHundredAndStopsAtTheCap) {
    // Indexed by level. The price is 500 × 2^level up to level 9, where 500 × 512 = 256000; level
    // 10 would be 512000 and is held at the cap.
    const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    GameObject* row = Row("PanelUpgrades", "RowMagnet");
    auto* controller = row ? row->GetComponent<UpgradesController>() : nullptr;
    ASSERT_NE(controller, nullptr);
    for (int level = 0; level <= 10; ++level) {
        SCOPED_TRACE(level);
        Modules::levelUpgradeMagnet = level;
        // The row does not follow the static by itself here; LoadDataNow makes it read the new
        // level into the price and the bar.
        controller->LoadDataNow();
        EXPECT_EQ(controller->textCost->text, std::to_string(expected[level]));
        EXPECT_FLOAT_EQ(controller->progressBox->fillAmount, level / 10.0f);
    }
    // The cap holds however far a saved level has been pushed.
    EXPECT_EQ(shop::PriceText(shop::UpgradePrice(40, 256000)), "256000");
}

TEST_F(ShopTest, AnUpgradePressPaysTheShownPriceOrSaysWhyNot) {
    struct Case {
        int level, coins;
        const char* note;  // "" for a purchase
        int levelAfter, coinsAfter;
        const char* costAfter;
    };
    // The first two cases sit either side of the price: 499 is refused, 500 is enough and leaves
    // 0. The last two show the order of the tests at the top level: with 300000 coins the reason
    // is the level, with 1000 it is the coins, because the coins are compared first.
    const Case cases[] = {
        {0, 499, "Not enough coin", 0, 499, "500"},
        {0, 500, "", 1, 0, "1000"},
        {9, 256000, "", 10, 0, "256000"},
        {10, 300000, "Maximum level", 10, 300000, "256000"},
        {10, 1000, "Not enough coin", 10, 1000, "256000"},
    };
    OpenShop();
    // The page opens on the other tab, and activeInHierarchy needs every parent active, so the
    // upgrades list must be showing for the note to count as visible.
    ASSERT_TRUE(Click("TabUpgrades"));
    GameObject* row = Row("PanelUpgrades", "RowJetpack");
    auto* controller = row ? row->GetComponent<UpgradesController>() : nullptr;
    auto* button = On<ButtonUpgradesItem>(row, "AllElements/Buy");
    ASSERT_TRUE(controller && button);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.coins));
        Modules::levelUpgradeRocket = c.level;
        Modules::totalCoin = c.coins;
        controller->LoadDataNow();
        shop->UpdateCoins();
        // The starting values are saved too. A refused press is then compared with this case's own
        // numbers and not with what the case before left in the store.
        Modules::SaveCoin();
        Modules::SaveLevelRocket();
        button->ButtonClick();
        EXPECT_EQ(Modules::levelUpgradeRocket, c.levelAfter);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(Saved("SaveLevelRocket"), std::to_string(c.levelAfter));
        EXPECT_EQ(Saved("SaveCoin"), std::to_string(c.coinsAfter));
        EXPECT_EQ(shop->textCoin->text, std::to_string(c.coinsAfter)) << "the counter follows every purchase";
        EXPECT_EQ(controller->textCost->text, c.costAfter);
        const bool refused = c.note[0] != '\0';
        EXPECT_EQ(button->textNote->gameObject()->activeInHierarchy(), refused);
        EXPECT_EQ(button->progressBox->activeSelf(), !refused) << "the bar gives way to the reason";
        if (refused) {
            EXPECT_EQ(button->textNote->text, c.note);
            EXPECT_EQ(button->textNote->color, kRed);
        }
        // The note stays for about a second. 1.05 s comes to 63 frames, after which the bar must
        // be back, ready for the next case.
        Seconds(1.05f);
        EXPECT_FALSE(button->textNote->gameObject()->activeInHierarchy());
        EXPECT_TRUE(button->progressBox->activeSelf());
    }
    // The last case leaves the level at 10, and 10 / 10 fills the bar.
    EXPECT_FLOAT_EQ(controller->progressBox->fillAmount, 1.0f);
}

TEST_F(ShopTest, OneUseItemsStopAtTheirLimitsAndTheCoinTestComesFirst) {
    struct Case {
        const char* row;
        int* count;
        int owned, coins;
        const char* note;  // the count line right after the press
        int ownedAfter, coinsAfter;
        const char* key;
    };
    // The limits are 7, 10 and 9999 and the prices 3000, 2000 and 500. The head start at its limit
    // with 1999 coins is one coin short, so it meets both reasons to refuse and must name the
    // coins.
    const Case cases[] = {
        {"RowScoreBooster", &Modules::totalScoreBooster, 7, 10000, "Maximum number", 7, 10000,
         "SaveScoreBooster"},
        {"RowScoreBooster", &Modules::totalScoreBooster, 6, 3000, "Total: 7", 7, 0, "SaveScoreBooster"},
        {"RowHeadStart", &Modules::totalHeadStart, 9, 2500, "Total: 10", 10, 500, "SaveHeadStart"},
        {"RowHeadStart", &Modules::totalHeadStart, 10, 1999, "Not enough coin", 10, 1999, "SaveHeadStart"},
        {"RowHoverboard", &Modules::totalSkis, 9999, 10000, "Maximum number", 9999, 10000, "SaveSkis"},
        {"RowHoverboard", &Modules::totalSkis, 3, 500, "Total: 4", 4, 0, "SaveSkis"},
    };
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " with " + std::to_string(c.owned));
        GameObject* row = Row("PanelBuyItem", c.row);
        auto* button = On<ButtonBuyItem>(row, "AllElements/Buy");
        ASSERT_NE(button, nullptr);
        *c.count = c.owned;
        Modules::totalCoin = c.coins;
        // Nothing is refreshed before the press: the button works from the counters as they stand
        // at that moment.
        button->ButtonClick();
        EXPECT_EQ(*c.count, c.ownedAfter);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(button->textNote->text, c.note);
        // A refusal is recognised by the count staying the same, since the note line is used for
        // both outcomes.
        const bool refused = c.ownedAfter == c.owned;
        EXPECT_EQ(button->textNote->color == kRed, refused);
        // The starting values were never saved in this test, so the store is compared only after a
        // purchase has written to it.
        if (!refused) {
            EXPECT_EQ(Saved(c.key), std::to_string(c.ownedAfter));
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(c.coinsAfter));
        }
        Seconds(1.05f);
        EXPECT_EQ(button->textNote->text, "Total: " + std::to_string(c.ownedAfter))
            << "the count line comes back";
        EXPECT_NE(button->textNote->color, kRed);
    }
}

TEST_F(ShopTest, ABoxIsPaidAndOpenedAtOnceAndItsPrizeLeadsBackToTheShop) {
    OpenShop();
    auto* button = On<ButtonBuyItem>(Row("PanelBuyItem", "RowChestBox"), "AllElements/Buy");
    ASSERT_NE(button, nullptr);
    // One coin under the price of 1500.
    Modules::totalCoin = 1499;
    button->ButtonClick();
    EXPECT_EQ(button->textNote->text, "Not enough coin");
    EXPECT_TRUE(Shown(Modules::containShopItem));

    Modules::totalCoin = 2000;
    Modules::totalMysteryBox = 0;
    button->ButtonClick();
    EXPECT_EQ(Modules::totalCoin, 500);
    EXPECT_EQ(Saved("SaveCoin"), "500");
    // The name kept here is how the box page knows where to go once the prize has been shown.
    EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
    EXPECT_TRUE(Shown(Modules::containOpenBox));
    EXPECT_FALSE(Shown(Modules::containShopItem));
    // The count is 0 before and after, so the bought box is used up by the opening and does not
    // stay in stock.
    EXPECT_EQ(Modules::totalMysteryBox, 0);

    Frames(70);
    ASSERT_TRUE(Click("TapOpenBox"));  // the box bursts and pays
    Frames(90);
    ASSERT_TRUE(Click("TapOpenBox"));  // on, to the page that sold it
    Frames(2);
    EXPECT_TRUE(Shown(Modules::containShopItem));
    EXPECT_FALSE(Shown(Modules::containOpenBox));
}

TEST_F(ShopTest, RowsOpenOneAtATimeInTenStepsOfEightAndIgnorePressesWhileMoving) {
    OpenShop();
    GameObject* first = Row("PanelBuyItem", "RowHoverboard");
    GameObject* second = Row("PanelBuyItem", "RowHeadStart");
    auto* a = On<ButtonDownItem>(first, "AllElements/ButDown");
    auto* b = On<ButtonDownItem>(second, "AllElements/ButDown");
    ASSERT_TRUE(a && b);
    // The layout reads the row's preferred height, so this is the value that moves: 80 closed, 160
    // open, 8 a step.
    auto height = [](GameObject* row) { return row->GetComponent<LayoutElement>()->preferredHeight; };
    ASSERT_FLOAT_EQ(height(first), 80);

    a->ButtonClick();
    Steps(1);
    EXPECT_FLOAT_EQ(height(first), 88);
    a->ButtonClick();  // ignored: the row is still opening
    // With the first step this makes ten, 80 + 10 × 8 = 160. Had the second press been taken, the
    // height would not have arrived there.
    Steps(9);
    EXPECT_FLOAT_EQ(height(first), 160);
    EXPECT_FALSE(a->statusOpen) << "open only after the last step";
    // The eleventh step adds no height; it sets statusOpen and ends the movement.
    Steps(1);
    EXPECT_TRUE(a->statusOpen);
    EXPECT_FLOAT_EQ(height(second), 80);

    b->ButtonClick();  // opening the second closes the first
    // Eleven steps are enough for both rows, because one closes while the other opens.
    Steps(11);
    EXPECT_TRUE(b->statusOpen);
    EXPECT_FALSE(a->statusOpen);
    EXPECT_FLOAT_EQ(height(first), 80);
    EXPECT_FLOAT_EQ(height(second), 160);

    b->ButtonClick();
    Steps(11);
    EXPECT_FALSE(b->statusOpen);
    EXPECT_FLOAT_EQ(height(second), 80);
}

TEST_F(ShopTest, TheTabsSwapTheListsAndTheWaysBackReachTheMenu) {
    Modules::totalCoin = 1234;
    Modules::totalKey = 7;
    OpenShop();
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_EQ(shop->textCoin->text, "1234");
    EXPECT_EQ(shop->textKey->text, "7");
    EXPECT_TRUE(Shown(shop->panelBuyItem));
    EXPECT_FALSE(Shown(shop->panelUpgrades));
    ASSERT_TRUE(Click("TabUpgrades"));
    Frames(1);
    EXPECT_FALSE(Shown(shop->panelBuyItem));
    EXPECT_TRUE(Shown(shop->panelUpgrades));
    ASSERT_TRUE(Click("TabBuyItem"));
    Frames(1);
    EXPECT_TRUE(Shown(shop->panelBuyItem));

    PressBack();
    EXPECT_FALSE(Shown(Modules::containShopItem));
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);

    // This works only because the back press really returned to the menu, where the SHOP button
    // is; the later OpenShop calls test their own way back in the same manner.
    OpenShop();
    ASSERT_TRUE(Click("Home"));
    Frames(1);
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(Modules::containShopItem));

    // The rank button hands over to the leaderboards page, whose home button leads back.
    OpenShop();
    ASSERT_TRUE(Click("Rank"));
    Frames(2);
    EXPECT_FALSE(Shown(Modules::containShopItem));
    EXPECT_TRUE(Shown(Modules::containAchievement));
    ASSERT_TRUE(Click("ButtonGoHome"));
    Frames(2);
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(Modules::containAchievement));

    OpenShop();

    ASSERT_TRUE(Click("Play"));
    Frames(1);
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(Modules::containShopItem));
    // The run does not have to start in the frame of the click, so the state is waited for; a
    // negative result means it never came.
    EXPECT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0)
        << "play starts the run";
}

TEST_F(ShopTest, TheMenuShowsWhatWasBoughtWhenThePlayerComesBack) {
    Modules::totalSkis = 2;
    OpenShop();
    Modules::totalCoin = 1000;
    auto* button = On<ButtonBuyItem>(Row("PanelBuyItem", "RowHoverboard"), "AllElements/Buy");
    ASSERT_NE(button, nullptr);
    button->ButtonClick();
    // Set directly, with no purchase behind it, so the menu can show 42 only by reading the
    // counter again when it returns.
    Modules::totalKey = 42;  // as a key pack pays
    ASSERT_TRUE(Click("Home"));
    Frames(1);
    EXPECT_EQ(page->textTotalSkis->text, "3");
    EXPECT_EQ(page->textTotalKeys->text, "42");
}

TEST_F(ShopTest, LeavingAfterARunResetsTheMenu) {
    OpenShop();
    // Set after the page is open, since OpenShop has to begin from the menu. Going back must then
    // turn the finished run's state into menu.
    Modules::statusGame = StatusGame::over;
    PressBack();
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(ShopTest, EveryLabelSpeaksTheChosenLanguage) {
    for (const char* code : {"EN", "JP", "SA"}) {
        SCOPED_TRACE(code);
        const int index = AllLanguages::IndexOfCode(code);
        // Stops a code that is not found from becoming a huge index when it is cast to size_t
        // below.
        ASSERT_GE(index, 0);
        // Set before the page opens, because opening is what fills the labels; each pass therefore
        // opens the page afresh.
        Modules::indexLanguage = index;
        OpenShop();
        const auto text = [&](const TextList& list) { return list[static_cast<size_t>(index)]; };
        EXPECT_EQ(shop->textBuyItemA->text, text(AllLanguages::shopBuyItem));
        EXPECT_EQ(shop->textUpgradeB->text, text(AllLanguages::shopUpgrades));
        EXPECT_EQ(shop->textPlay->text, text(AllLanguages::menuPlay));
        EXPECT_EQ(shop->textMagnetNote->text,
                  text(AllLanguages::shopDetailUpgrades) + " " + text(AllLanguages::shopCoinMagnet));
        // The fixed count keeps the loop below from passing on an empty or shortened list.
        EXPECT_EQ(shop->textBuy.size(), 12u);
        for (const auto& label : shop->textBuy) EXPECT_EQ(label->text, text(AllLanguages::shopButtonBuy));
        GameObject* boxRow = Row("PanelBuyItem", "RowChestBox");
        auto* count = boxRow ? boxRow->GetComponent<BuyItemController>() : nullptr;
        ASSERT_NE(count, nullptr);
        // The box row carries a text in place of a total, as a box is opened on purchase and never
        // counted up.
        EXPECT_EQ(count->textTotal->text, text(AllLanguages::shopUseRight));
        EXPECT_EQ(count->textTotal->font, AllLanguages::FontB(index));
        EXPECT_EQ(shop->textBuyItemA->font, AllLanguages::FontA(index));
        // Back to the menu, so the next language can open the shop again.
        PressBack();
    }
}

}  // namespace
}  // namespace tb::testing
