#pragma once
// The in-app purchase service: the game registers its products, the service answers once whether
// it is ready (with each product's store price), starts purchases and reports each one completed
// or failed. Reports reach the listener only through Pump, which the game calls once a frame on
// the main thread, in the order the service posted them; a store that answers on another thread
// posts from there.
//
// A purchase is never lost or paid twice. The service writes every paid purchase into its
// ledger in the preference store before it reports it; the listener credits the goods and, in the
// same transaction, takes the purchase off the ledger (AddFinish). A purchase still on the ledger
// when the service starts (the game was killed between the payment and the credit) is reported
// again once the service is ready, as the stores redeliver unfinished purchases. A purchase that
// is no longer on the ledger has been credited: the listener sees it with IsPending false.
//
// One service serves the process (Current); the local store unless another is installed.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace tb {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* ReasonName(InitializationFailureReason reason);
const char* ReasonName(PurchaseFailureReason reason);

// What the game registers: its id and, per store ("AppleAppStore", "GooglePlay", …), the id that
// store knows it by.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIds;
};

// What the store says about a registered product.
struct Product {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string localizedPriceString;  // as the store writes it; may be empty
};

struct Purchase {
    std::string transactionId;
    std::string productId;
    std::string storeSpecificId;
};

class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// What a store that draws its own payment screen shows for a product, in the game's language.
struct PurchaseSheetTexts {
    std::string title;
    std::string detail;  // what the product gives
    std::string buy = "Buy";
    std::string cancel = "Cancel";
    std::string font;  // "" keeps the sheet's own
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Registers the products and starts the service; the answer comes as OnInitialized or
    // OnInitializeFailed. A second call while started does nothing.
    virtual void Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) = 0;
    // Starts a purchase of a ready, available product; the answer comes as ProcessPurchase or
    // OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Asks the store to send again what was bought earlier; `done` says whether it answered.
    virtual void RestoreTransactions(std::function<void(bool)> done);
    // The platform's name as the stores' packages write it ("LinuxPlayer").
    virtual std::string PlatformName() const { return "LinuxPlayer"; }

    // The service outlives the scenes: each scene's controller takes the reports in its turn.
    void SetListener(PurchaseListener* listener) { listener_ = listener; }
    PurchaseListener* listener() const { return listener_; }
    bool started() const { return started_; }

    bool initialized() const { return initialized_; }
    const std::vector<Product>& products() const { return products_; }
    const Product* FindProduct(const std::string& id) const;

    // True while the purchase is paid and not yet credited.
    bool IsPending(const Purchase& purchase) const;
    // Adds to `batch` the change that takes the purchase off the ledger, for the caller to apply
    // together with its credit.
    void AddFinish(const Purchase& purchase, PreferenceStore::Batch& batch) const;
    // Takes a purchase the listener answered Pending off the ledger.
    void ConfirmPendingPurchase(const Purchase& purchase);
    std::vector<Purchase> PendingPurchases() const;

    // Called by the game for the payment screen of a local store; may be empty.
    std::function<PurchaseSheetTexts(const std::string& productId)> describeProduct;

    // Advances the service's own clock by `realSeconds`, then delivers every pending report.
    void Pump(float realSeconds);
    size_t pendingReports() const;

    static PurchaseService& Current();
    // Replaces the process's service (tests install their double); null puts back the local one.
    static void Install(std::unique_ptr<PurchaseService> service);
    static bool Installed();

    static constexpr const char* kLedgerKey = "PurchaseLedger";
    static constexpr const char* kNextTransactionKey = "PurchaseNextTransaction";

protected:
    // Safe from any thread.
    void PostInitialized(std::vector<Product> products);
    void PostInitializeFailed(InitializationFailureReason reason);
    void PostPurchase(Purchase purchase);
    void PostFailed(std::string productId, PurchaseFailureReason reason);

    // Puts a paid purchase on the ledger with a fresh transaction id and makes it durable; false
    // (logged) when no preference store is open, so nothing may be charged.
    bool RecordPaid(const std::string& productId, Purchase& out);
    // Reports every purchase left on the ledger again (after the service is ready).
    void RedeliverPending();
    virtual void Advance(float /*realSeconds*/) {}

    PurchaseListener* listener_ = nullptr;
    bool started_ = false;

private:
    struct Ready {
        std::vector<Product> products;
    };
    struct InitFailed {
        InitializationFailureReason reason;
    };
    struct Failed {
        std::string productId;
        PurchaseFailureReason reason;
    };
    using Report = std::variant<Ready, InitFailed, Purchase, Failed>;
    void Deliver(Report& report);

    mutable std::mutex mutex_;
    std::deque<Report> pending_;
    std::vector<Product> products_;
    bool initialized_ = false;
};

}  // namespace tb
