#pragma once
// The in-app purchases: the catalogue of packs (ProductIAP), the one controller that registers it
// with the purchase service, starts purchases and credits what the service reports (Purchaser),
// a product on screen (ProductButton) and a list that makes one button per pack of a kind
// (InitializePurchaserButton).
//
// The catalogue and the packs' pictures come from settings/Purchases.json ("Purchaser"); a missing
// or broken file leaves the catalogue empty, with a log line, and nothing can be bought. Only
// packs whose grant the game pays (coins and keys) belong in it: a pack of another kind would be
// paid for and give nothing.
//
// A credit and the end of its purchase land in the preference store in one transaction, so a
// purchase the game was killed in the middle of is credited once, when the service reports it
// again at the next start.

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/purchases/PurchaseService.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

enum class ModificationType { Coin = 0, Key = 1, DoubleCoin = 2, StarterPack = 3 };
const char* ModificationName(ModificationType type);

}  // namespace tb

TB_ENUM_NAMES(tb::ModificationType, "Coin", "Key", "DoubleCoin", "StarterPack")

namespace tb {

struct ProductIAP {
    std::string Name;
    std::string ID;
    std::string IdAndroid;
    std::string IdIOS;
    ProductType productType = ProductType::Consumable;
    int indexTitle = 0;
    ModificationType Type = ModificationType::Coin;
    int Count = 0;
    std::string Image;     // picture asset name; "" for none
    std::string iconSale;  // sale badge asset name; "" for none

    // Absent keys keep the empty defaults; a wrong type or an unknown kind makes the entry fail
    // (false, logged with `where`).
    static bool FromJson(const Json& entry, ProductIAP& out, const std::string& where);
};

class Purchaser : public Component, public PurchaseListener {
public:
    // The service once it said it is ready, for the whole process; null before.
    static inline PurchaseService* m_StoreController = nullptr;
    static inline PurchaseService* m_StoreExtensionProvider = nullptr;
    static inline Purchaser* Instance = nullptr;

    std::vector<ProductIAP> productIAP;
    std::string settingsFile = "settings/Purchases.json";

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    void AutoBuy(ProductType kind, int quantity);

    void OnInitialized() override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

    // The first catalogue entry of that name, or null.
    const ProductIAP* FindEntry(const std::string& name) const;
    // Reads the catalogue; false (logged) when the file's "Purchaser" part is bad.
    bool ApplySettings(const Json& settings, const std::string& where);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriber<Purchaser>& d);

private:
    static PurchaseService& Service() { return PurchaseService::Current(); }
    void LoadSettingsFile();
    PurchaseSheetTexts SheetTexts(const std::string& productId) const;
};

class ProductButton : public Component {
public:
    std::string Name;
    std::string productID;
    Handle<Text> title, description, price, modification, textButton;
    Handle<Image> image, iconSale;

    void UpdateData(const ProductIAP& data);
    void OnClick();
    void OnEnable() override;

    // "1 Key", "500 Coins", "0 Coin".
    static std::string ModificationText(const ProductIAP& data);

    static void Describe(TypeDescriber<ProductButton>& d);

private:
    void Fill(const ProductIAP& data);
};

class InitializePurchaserButton : public Component {
public:
    ModificationType Type = ModificationType::Coin;
    Handle<GameObject> itemButton;

    void CreateButton();
    void Start() override;

    static void Describe(TypeDescriber<InitializePurchaserButton>& d);
};

}  // namespace tb
