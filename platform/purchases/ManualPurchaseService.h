#pragma once
// A purchase service that does nothing by itself: it writes down every call, and its answers come
// only when the owner fires them, one by one, as a store would send them. Paid purchases go
// through the same ledger as the local store's, so a test sees exactly what the game credits.

#include <string>
#include <vector>

#include "platform/purchases/PurchaseService.h"

namespace tb {

class ManualPurchaseService : public PurchaseService {
public:
    void Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) override;
    void InitiatePurchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool)> done) override;
    std::string PlatformName() const override { return platform; }

    // The store is ready with these products (each available; price "" stands for a store that
    // gives no price text), then every unfinished purchase comes again, as after a restart.
    void FireInitialized(const std::vector<Product>& products);
    void FireInitializeFailed(InitializationFailureReason reason);
    // The player paid: the purchase goes on the ledger and is reported; false without a store.
    bool FirePurchase(const std::string& productId);
    // A purchase the store reports without asking the ledger (a store that sends one twice).
    void FireReport(const Purchase& purchase);
    void FireFailed(const std::string& productId, PurchaseFailureReason reason);

    // Every call in order, as "Initialize ProductCoinA ProductKeyA", "InitiatePurchase ProductKeyA".
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<ProductDefinition>& definitions() const { return definitions_; }
    std::function<void(bool)> restoreDone;  // the last RestoreTransactions' answer, to fire
    std::string platform = "Android";

private:
    std::vector<std::string> calls_;
    std::vector<ProductDefinition> definitions_;
};

}  // namespace tb
