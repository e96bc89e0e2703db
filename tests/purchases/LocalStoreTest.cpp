// The local store on the game scene: the shop's pack rows show the store's price once it answers,
// a pack bought from its row shows the payment sheet, and the player's answer decides: Cancel (or
// the back key) changes nothing, Buy pays the pack and the counters on screen follow.

#include "platform/purchases/LocalPurchaseService.h"
#include "platform/purchases/PurchaseSheet.h"
#include "state/SaveLoadData.h"
#include "tests/shop/ShopFixture.h"

namespace tb::testing {
namespace {

class LocalStoreTest : public ShopTest {
protected:
    LocalStoreTest() {
        auto local = std::make_unique<LocalPurchaseService>();
        store_ = local.get();
        PurchaseService::Install(std::move(local));
    }
    Text* Label(const char* row, const char* path) const { return On<Text>(Row("PanelBuyItem", row), path); }
    void BuyFromRow(const char* row) {
        auto* button = On<ButtonBuyItem>(Row("PanelBuyItem", row), "AllElements/Buy");
        ASSERT_NE(button, nullptr);
        button->ButtonClick();
        Frames(1);
    }
    PurchaseSheet* Sheet() const {
        GameObject* sheet = store_->sheet();
        return sheet ? sheet->GetComponent<PurchaseSheet>() : nullptr;
    }
    int Saved(const char* key) const { return Modules::IntParseFast(SaveLoadData::LoadData(key, true)); }

    LocalPurchaseService* store_ = nullptr;
};

TEST_F(LocalStoreTest, APackIsPaidOnlyWhenThePlayerSaysBuyOnTheSheet) {
    OpenShop();
    EXPECT_EQ(Label("RowKeys", "AllElements/Cost")->text, "????") << "before the store answers";
    EXPECT_EQ(Label("RowKeys", "AllElements/Amount")->text, "10 Keys");
    BuyFromRow("RowKeys");
    EXPECT_EQ(store_->sheet(), nullptr);
    EXPECT_EQ(Log::LastLine(), "BuyProductID FAIL. Not initialized.");

    ASSERT_GE(FramesUntil([] { return Purchaser::Instance && Purchaser::Instance->IsInitialized(); }, 120),
              0);
    PressBack();
    OpenShop();
    EXPECT_EQ(Label("RowKeys", "AllElements/Cost")->text, "$0.99");
    EXPECT_EQ(Label("RowCoins", "AllElements/Cost")->text, "$0.99");

    Modules::totalKey = 2;
    Modules::totalCoin = 100;
    shop->CallStart();
    BuyFromRow("RowKeys");
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->price->text, "$0.99");
    EXPECT_EQ(Sheet()->title->text, AllLanguages::shopPackage[0][0]);
    EXPECT_EQ(Sheet()->detail->text, "10 Keys");
    EXPECT_EQ(Sheet()->buyLabel->text, "BUY");
    EXPECT_EQ(Sheet()->cancelLabel->text, "Cancel");
    BuyFromRow("RowCoins");  // one sheet at a time
    EXPECT_EQ(
        Log::LastLine(),
        "OnPurchaseFailed: FAIL. Product: 'ProductCoinA', PurchaseFailureReason: ExistingPurchasePending");
    ASSERT_TRUE(Click("SheetCancel"));
    Frames(2);
    EXPECT_EQ(store_->sheet(), nullptr);
    EXPECT_EQ(Log::LastLine(),
              "OnPurchaseFailed: FAIL. Product: 'ProductKeyA', PurchaseFailureReason: UserCancelled");
    EXPECT_EQ(Modules::totalKey, 2);

    BuyFromRow("RowKeys");
    PressBack();  // the back key answers the sheet, not the page
    EXPECT_EQ(store_->sheet(), nullptr);
    EXPECT_TRUE(Shown(Modules::containShopItem));
    EXPECT_EQ(Modules::totalKey, 2);

    BuyFromRow("RowKeys");
    ASSERT_TRUE(Click("SheetBuy"));
    Frames(2);
    EXPECT_EQ(Modules::totalKey, 12);
    EXPECT_EQ(Saved("SaveKey"), 12);
    EXPECT_EQ(shop->textKey->text, "12");
    EXPECT_EQ(Label("RowKeys", "AllElements/Count")->text, "Total: 12") << "the pack's row follows too";
    EXPECT_TRUE(store_->PendingPurchases().empty());

    BuyFromRow("RowCoins");
    ASSERT_TRUE(Click("SheetBuy"));
    Frames(2);
    EXPECT_EQ(Modules::totalCoin, 5100);
    EXPECT_EQ(Saved("SaveCoin"), 5100);
    EXPECT_EQ(shop->textCoin->text, "5100");
}

// The buy-keys dialog of the save-me offer shows the keys owned: a pack bought while it is up
// must show there at once.
TEST_F(LocalStoreTest, AKeyPackBoughtOverTheMainPageRefreshesItsKeyCount) {
    ASSERT_GE(FramesUntil([] { return Purchaser::Instance && Purchaser::Instance->IsInitialized(); }, 120),
              0);
    Modules::totalKey = 1;
    Purchaser::Instance->BuyProductID("ProductKeyA");
    ASSERT_TRUE(Click("SheetBuy"));
    Frames(2);
    EXPECT_EQ(Modules::totalKey, 11);
    EXPECT_EQ(page->textTotalKeySave->text, "11");
}

}  // namespace
}  // namespace tb::testing
