#include "platform/purchases/ManualPurchaseService.h"

namespace tb {

void ManualPurchaseService::Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) {
    std::string call = "Initialize";
    for (const ProductDefinition& d : products) call += " " + d.id;
    calls_.push_back(std::move(call));
    listener_ = listener;
    definitions_ = std::move(products);
    started_ = true;
}

void ManualPurchaseService::InitiatePurchase(const std::string& productId) {
    calls_.push_back("InitiatePurchase " + productId);
}

void ManualPurchaseService::RestoreTransactions(std::function<void(bool)> done) {
    calls_.push_back("RestoreTransactions");
    restoreDone = std::move(done);
}

void ManualPurchaseService::FireInitialized(const std::vector<Product>& products) {
    PostInitialized(products);
    RedeliverPending();
    Pump(0);
}

void ManualPurchaseService::FireInitializeFailed(InitializationFailureReason reason) {
    PostInitializeFailed(reason);
    Pump(0);
}

bool ManualPurchaseService::FirePurchase(const std::string& productId) {
    Purchase purchase;
    if (!RecordPaid(productId, purchase)) return false;
    PostPurchase(std::move(purchase));
    Pump(0);
    return true;
}

void ManualPurchaseService::FireReport(const Purchase& purchase) {
    PostPurchase(purchase);
    Pump(0);
}

void ManualPurchaseService::FireFailed(const std::string& productId, PurchaseFailureReason reason) {
    PostFailed(productId, reason);
    Pump(0);
}

}  // namespace tb
