#pragma once
// The purchase service of this game: a store of its own, so a build needs no outside provider.
// It knows the products and prices of its settings (settings/Purchases.json, "LocalStore"); it
// is ready `initializeSeconds` of real time after the game starts it. A purchase shows the game's
// own payment sheet (template `sheetTemplate`) with the product and its price; Buy pays it and
// Cancel fails it with UserCancelled.
//
// Failures, by name: PurchasingUnavailable (not ready, or no preference store to keep the
// purchase in), ExistingPurchasePending (a sheet is already up), ProductUnavailable (a product
// the store does not sell, or one marked unavailable), UserCancelled.

#include <map>
#include <string>

#include "platform/core/Json.h"
#include "platform/purchases/PurchaseService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace tb {

struct LocalStoreOptions {
    struct Offer {
        std::string price;  // the store's price text, written as the player's store would
        bool available = true;
    };
    float initializeSeconds = 0.5f;
    std::string sheetTemplate = "purchases/ConfirmSheet";
    std::map<std::string, Offer> offers;  // by product id

    // Keys absent from `settings` keep their defaults; a wrong type is logged and skipped.
    static LocalStoreOptions FromJson(const Json& settings, const std::string& where);
};

class LocalPurchaseService : public PurchaseService {
public:
    explicit LocalPurchaseService(LocalStoreOptions options = {}) : options_(std::move(options)) {}
    ~LocalPurchaseService() override;

    void Configure(LocalStoreOptions options) { options_ = std::move(options); }
    const LocalStoreOptions& options() const { return options_; }

    void Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) override;
    void InitiatePurchase(const std::string& productId) override;

    // The sheet on the screen, or null; Answer is what its buttons do.
    GameObject* sheet() const { return sheet_.Get(); }
    const std::string& sheetProduct() const { return sheetProduct_; }
    void Answer(bool buy);

protected:
    void Advance(float realSeconds) override;

private:
    void RemoveSheet();

    LocalStoreOptions options_;
    std::vector<ProductDefinition> definitions_;
    float initTimer_ = -1;  // counting down while starting
    Handle<GameObject> sheet_;
    std::string sheetProduct_;
};

}  // namespace tb
