// The purchase controller over the test double: what a catalogue grants, the product buttons'
// texts, purchases before the store is ready, failures by name, and credits that happen once
// whatever the store sends again.

#include "monetization/Purchaser.h"
#include "platform/purchases/ManualPurchaseService.h"
#include "state/SaveLoadData.h"
#include "tests/state/StateFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

// Drives the purchase controller through a ManualPurchaseService, so each test decides when the
// store answers, pays or fails. Start loads a scene with the controller and hands it a catalogue;
// Ready then plays the store's answer, and purchases or failures are fired on the service. Results
// are read from the running totals, the saved data, the last log line and the service's list of
// calls. The controller's store pointers and the installed service are static state shared between
// tests, so Reset clears them before and after each one.
class PurchaserTest : public StateTest {
protected:
    PurchaserTest() {
        AllLanguages::EnsureLoaded();
        Reset();
        // The raw pointer is taken before the move because Install takes ownership. It has to be
        // fetched again whenever another service is installed, as the next-launch test does.
        auto manual = std::make_unique<ManualPurchaseService>();
        service = manual.get();
        PurchaseService::Install(std::move(manual));
    }
    // A derived destructor runs before its base's, so the statics are cleared while the inherited
    // fixture still stands.
    ~PurchaserTest() override { Reset(); }
    static void Reset() {
        Purchaser::m_StoreController = nullptr;
        Purchaser::m_StoreExtensionProvider = nullptr;
        PurchaseService::Install(nullptr);
    }

    // A scene with the controller and the catalogue given, started.
    void Start(const char* catalogue) {
        // The scene has a single object with the controller on it; the catalogue comes separately,
        // through ApplySettings.
        const Json scene = {
            {"objects",
             Json::array({{{"name", "Purchaser"},
                           {"components", Json::array({{{"type", "Purchaser"}, {"settingsFile", ""}}})}}})}};
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void and hands the controller over in a member.
        ASSERT_TRUE(engine.LoadSceneFromJson("Purchases", scene));
        purchaser = Purchaser::Instance;
        ASSERT_NE(purchaser, nullptr);
        // The catalogue goes in before the first frame, so the registration with the store carries
        // its ids.
        ASSERT_TRUE(purchaser->ApplySettings(Json::parse(catalogue), "the test's catalogue"));
        engine.Frame(1.0f / 60.0f);
    }
    // Answers for the store with just the products listed. An id that is registered but left out
    // here is one the store does not sell. It may be called again to repeat the answer.
    void Ready(const std::vector<std::pair<std::string, std::string>>& prices) {
        std::vector<Product> products;
        for (const auto& [id, price] : prices) {
            Product p;
            p.id = p.storeSpecificId = id;
            p.availableToPurchase = true;
            p.localizedPriceString = price;
            products.push_back(p);
        }
        service->FireInitialized(products);
    }
    // Reads the stored value instead of the running total, so a credit that was never saved shows
    // up as a difference.
    int SavedNumber(const char* key) const {
        return Modules::IntParseFast(SaveLoadData::LoadData(key, true));
    }

    // Neither pointer owns anything: the service belongs to the installed slot and the controller
    // to the scene.
    ManualPurchaseService* service = nullptr;
    Purchaser* purchaser = nullptr;
};

// ProductKeyA stands twice on purpose: the first entry is worth 5 keys, the second 1000 coins, so
// the totals tell which of them was used.
constexpr const char* kKeyTwice = R"({"Purchaser": {"productIAP": [
    {"Name": "keys", "ID": "ProductKeyA", "Type": "Key", "Count": 5, "indexTitle": 1},
    {"Name": "coins", "ID": "ProductKeyA", "Type": "Coin", "Count": 1000},
    {"Name": "double", "ID": "ProductDouble", "Type": "DoubleCoin", "Count": 2},
    {"Name": "starter", "ID": "ProductStarter", "Type": "StarterPack", "Count": 1}]}})";

TEST_F(PurchaserTest, TheFirstEntryOfTheExactIdGrantsAndEveryPurchaseIsCompleted) {
    Start(kKeyTwice);
    // Registration passes on one id per entry in catalogue order, without removing the duplicate.
    EXPECT_EQ(service->calls().front(), "Initialize ProductKeyA ProductKeyA ProductDouble ProductStarter");
    const auto& stores = service->definitions().front().storeIds;
    EXPECT_EQ(stores.at("WinRT"), "ProductKeyA");
    EXPECT_EQ(stores.at("FacebookStore"), "ProductKeyA");
    Ready({{"ProductKeyA", "$0.99"}, {"ProductDouble", "$1.99"}, {"ProductStarter", "$2.99"}});
    EXPECT_EQ(Log::LastLine(), "OnInitialized: PASS");
    ASSERT_TRUE(purchaser->IsInitialized());

    struct Case {
        const char* product;
        int keys, coins;  // after, from 3 keys and 100 coins
        const char* line;
    };
    const Case cases[] = {
        {"ProductKeyA", 8, 100, "Xử lý cộng 5 Keys"},
        {"productkeya", 3, 100, ""},  // no entry: acknowledged, nothing granted
        {"ProductDouble", 3, 100, "Xử lý cộng Double Coin"},
        {"ProductStarter", 3, 100, "Xử lý thêm Starter Pack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // Every round starts again from 3 keys and 100 coins, so results do not add up across
        // cases: ProductKeyA gives 3 + 5 = 8 keys and leaves the coins at 100.
        Modules::totalKey = 3;
        Modules::totalCoin = 100;
        // The starting totals are saved too, so a product that grants nothing must leave exactly
        // these numbers in the store of saved data.
        Modules::SaveKey();
        Modules::SaveCoin();
        ASSERT_TRUE(service->FirePurchase(c.product));
        EXPECT_EQ(Modules::totalKey, c.keys);
        EXPECT_EQ(Modules::totalCoin, c.coins);
        EXPECT_EQ(SavedNumber("SaveKey"), c.keys);
        EXPECT_EQ(SavedNumber("SaveCoin"), c.coins);
        // An empty line means the case makes no claim about the log.
        if (c.line[0]) {
            EXPECT_EQ(Log::LastLine(), c.line);
        }
        // This holds for the id without an entry as well; left pending, it would still be owed an
        // answer.
        EXPECT_TRUE(service->PendingPurchases().empty()) << "every purchase is finished with the store";
    }
}

TEST_F(PurchaserTest, BeforeTheStoreIsReadyABuyOnlyLogs) {
    Start(kKeyTwice);
    purchaser->BuyProductID("ProductKeyA");
    EXPECT_EQ(Log::LastLine(), "BuyProductID FAIL. Not initialized.");
    purchaser->RestorePurchases();
    EXPECT_EQ(Log::LastLine(), "RestorePurchases FAIL. Not initialized.");
    EXPECT_EQ(service->calls().size(), 1u) << "only the registration reached the store";

    // A failed initialization is not final: the Ready below still brings the controller into
    // service.
    service->FireInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    EXPECT_EQ(Log::LastLine(), "OnInitializeFailed InitializationFailureReason:NoProductsAvailable");
    EXPECT_FALSE(purchaser->IsInitialized());

    Ready({{"ProductKeyA", "$0.99"}});
    purchaser->BuyProductID("ProductKeyA");
    EXPECT_EQ(Log::LastLine(), "Purchasing product asychronously: 'ProductKeyA'");
    EXPECT_EQ(service->calls().back(), "InitiatePurchase ProductKeyA");
    purchaser->BuyProductID("ProductDouble");  // registered, but the store does not sell it
    EXPECT_EQ(
        Log::LastLine(),
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    // The first entry has a Count of 5, which just meets the minimum.
    purchaser->AutoBuy(ProductType::Consumable, 5);
    EXPECT_EQ(service->calls().back(), "InitiatePurchase ProductKeyA")
        << "the first consumable of at least 5";

    service->FireFailed("ProductKeyA", PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(Log::LastLine(),
              "OnPurchaseFailed: FAIL. Product: 'ProductKeyA', PurchaseFailureReason: UserCancelled");
    purchaser->RestorePurchases();
    EXPECT_EQ(Log::LastLine(), "RestorePurchases FAIL. Not supported on this platform. Current = Android");
    // Nothing in this test sets the keys, so 10 is the number it began with.
    EXPECT_EQ(Modules::totalKey, 10) << "no failure changes anything";
}

TEST_F(PurchaserTest, APurchaseIsCreditedOnceHoweverOftenItIsReported) {
    Start(kKeyTwice);
    Ready({{"ProductKeyA", "$0.99"}});
    Modules::totalKey = 0;
    // The service calls this first transaction local-1, the id the repeated report below uses
    // again.
    ASSERT_TRUE(service->FirePurchase("ProductKeyA"));
    EXPECT_EQ(Modules::totalKey, 5);
    // A store that sends the same transaction again, in this run.
    service->FireReport({"local-1", "ProductKeyA", "ProductKeyA"});
    EXPECT_EQ(Modules::totalKey, 5);
    EXPECT_EQ(SavedNumber("SaveKey"), 5);
}

TEST_F(PurchaserTest, APurchasePaidButNotCreditedIsCreditedAtTheNextStart) {
    Start(kKeyTwice);
    Ready({{"ProductKeyA", "$0.99"}});
    // The payment lands while nothing listens: the game is gone before the credit.
    service->SetListener(nullptr);
    Modules::totalKey = 0;
    Modules::SaveKey();
    // Two payments for the same product are two transactions, so both stay pending and both are
    // owed: 5 + 5 = 10 keys after the relaunch. Telling repeats apart by product id would lose
    // one.
    ASSERT_TRUE(service->FirePurchase("ProductKeyA"));
    ASSERT_TRUE(service->FirePurchase("ProductKeyA"));
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(service->PendingPurchases().size(), 2u);

    // The next launch: a new store connection, the saved data read again.
    Reset();
    // A new service object has no memory of the old one's payments, so the credit below depends on
    // what outlived it.
    auto manual = std::make_unique<ManualPurchaseService>();
    service = manual.get();
    PurchaseService::Install(std::move(manual));
    Relaunch();
    Start(kKeyTwice);
    // Loading the scene and registering credit nothing yet; the credit waits for the store's
    // answer.
    EXPECT_EQ(Modules::totalKey, 0);
    Ready({{"ProductKeyA", "$0.99"}});
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(SavedNumber("SaveKey"), 10);
    EXPECT_TRUE(service->PendingPurchases().empty());
    Ready({{"ProductKeyA", "$0.99"}});  // told again: nothing is left to credit
    EXPECT_EQ(Modules::totalKey, 10);
}

TEST_F(PurchaserTest, AProductButtonWritesTheEntryAndTheStoresPrice) {
    Start(R"({"Purchaser": {"productIAP": [
        {"Name": "coins500", "ID": "c500", "Type": "Coin", "Count": 500, "indexTitle": 0},
        {"Name": "key1", "ID": "k1", "Type": "Key", "Count": 1, "indexTitle": 1},
        {"Name": "key2", "ID": "k2", "Type": "Key", "Count": 2, "indexTitle": 2, "iconSale": "iconCoin"},
        {"Name": "coin0", "ID": "c0", "Type": "Coin", "Count": 0}]}})");
    // The list asks for Key entries and names its child Item as the pattern to copy. The button's
    // fields are paths from the list's root down to the texts and the image they fill.
    const Json list = Json::parse(R"({"objects": [{"name": "List", "components": [
        {"type": "InitializePurchaserButton", "Type": "Key", "itemButton": "List/Item"}],
        "children": [{"name": "Item", "components": [
            {"type": "ProductButton", "title": "List/Item/Title#Text", "description": "List/Item/Note#Text",
             "price": "List/Item/Price#Text", "modification": "List/Item/Amount#Text",
             "textButton": "List/Item/Label#Text", "iconSale": "List/Item/Sale#Image"}],
          "children": [
            {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Note", "components": [{"type": "Text"}]},
            {"name": "Price", "components": [{"type": "Text", "text": "-"}]},
            {"name": "Amount", "components": [{"type": "Text"}]}, {"name": "Label", "components": [{"type": "Text"}]},
            {"name": "Sale", "components": [{"type": "Image"}]}]}]}]})");
    GameObject* root = engine.CreateObject("Lists");
    ASSERT_TRUE(engine.AddTemplate("KeyList", list["objects"][0]));
    GameObject* made = engine.Instantiate(*engine.Template("KeyList"), root);
    ASSERT_NE(made, nullptr);
    // The buttons are looked up only after a frame has run, when the list has filled itself.
    engine.Frame(1.0f / 60.0f);

    std::vector<ProductButton*> buttons;
    // The pattern item remains a child but is inactive, so filtering by activeSelf leaves the two
    // copies for key1 and key2.
    for (GameObject* child : made->children()) {
        if (child->activeSelf()) buttons.push_back(child->GetComponent<ProductButton>());
    }
    ASSERT_EQ(buttons.size(), 2u) << "one button per key pack; the template hides";
    // The amount takes the plural only above one, while the description keeps the plural word even
    // for 1.
    EXPECT_EQ(buttons[0]->modification->text, "1 Key");
    EXPECT_EQ(buttons[1]->modification->text, "2 Keys");
    EXPECT_EQ(buttons[0]->title->text, AllLanguages::shopPackage[1][0]);
    EXPECT_EQ(buttons[0]->description->text, "You will have 1 keys right after the purchase.");
    EXPECT_EQ(buttons[0]->textButton->text, "BUY");
    // The dash comes from the pattern's own Price text, which shows that the button left it alone.
    EXPECT_EQ(buttons[0]->price->text, "-") << "no store price before the store answers";
    // The key1 entry names no iconSale, so its image is fully transparent; key2 names one and
    // shows it.
    EXPECT_EQ(buttons[0]->iconSale->color.a, 0.0f);
    EXPECT_EQ(buttons[1]->iconSale->color.a, 1.0f);

    struct Case {
        const char* name;
        const char* modification;
        const char* description;
    };
    const Case cases[] = {
        {"coins500", "500 Coins", "You will have 500 coins right after the purchase."},
        {"coin0", "0 Coin", "You will have 0 coins right after the purchase."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button is refilled with other entries, even of another type than its list. The last
        // round leaves it on coin0, which the price check further down relies on. The name must
        // exist in the catalogue, since the result is dereferenced.
        buttons[0]->UpdateData(*purchaser->FindEntry(c.name));
        EXPECT_EQ(buttons[0]->modification->text, c.modification);
        EXPECT_EQ(buttons[0]->description->text, c.description);
        EXPECT_EQ(buttons[0]->Name, c.name);
    }

    Ready({{"k1", ""}, {"k2", "2,49 €"}});
    // Switching a button off and on makes it take up the price the store has given since.
    for (ProductButton* b : buttons) {
        b->gameObject()->SetActive(false);
        b->gameObject()->SetActive(true);
    }
    EXPECT_EQ(buttons[0]->price->text, "????") << "coin0 has no store price";
    EXPECT_EQ(buttons[1]->price->text, "2,49 €");
    // The purchase goes out under the entry's ID, k2, and not under its Name, key2.
    buttons[1]->OnClick();
    EXPECT_EQ(service->calls().back(), "InitiatePurchase k2");
}

}  // namespace
}  // namespace tb::testing
