/*
 * Keeps paid purchases as a JSON list in the preference store and passes a store's answers to the
 * game's listener. Answers from any thread are queued under a mutex, and Pump takes them off one
 * by one and delivers them with the mutex released. The product list and the initialized flag
 * change only during that delivery, so they need no lock as long as Pump and the readers share a
 * thread. Each ledger change reads the stored list, edits a copy and writes the whole list back. A
 * concrete service is expected to call RecordPaid before PostPurchase, because posting alone saves
 * nothing.
 */
#include "platform/purchases/PurchaseService.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/purchases/LocalPurchaseService.h"

namespace tb {

namespace {

// A function-local static is built on first use, so the slot works whatever order the program's
// other statics are built in.
std::unique_ptr<PurchaseService>& Slot() {
    static std::unique_ptr<PurchaseService> service;
    return service;
}

// A missing or empty value is an empty ledger, not an error.
std::vector<Purchase> ReadLedger(const PreferenceStore& store) {
    std::vector<Purchase> out;
    const std::optional<std::string> text = store.GetString(PurchaseService::kLedgerKey);
    if (!text || text->empty()) return out;
    // With exceptions turned off, text that is not JSON parses to a discarded value. That is not
    // an array either, so the check below catches both cases.
    const Json ledger = Json::parse(*text, nullptr, false);
    if (!ledger.is_array()) {
        Log::Error(std::string("Purchases: the saved \"") + PurchaseService::kLedgerKey +
                   "\" is not a list; no unfinished purchase is read from it");
        return out;
    }
    for (const Json& entry : ledger) {
        // One bad entry does not cost the others. It stays in the store only until the next ledger
        // write, which holds just the entries read here.
        if (!entry.is_object() || !entry.contains("t") || !entry["t"].is_string() || !entry.contains("p") ||
            !entry["p"].is_string()) {
            Log::Error(std::string("Purchases: an entry of \"") + PurchaseService::kLedgerKey +
                       "\" lacks its transaction or product; it is skipped");
            continue;
        }
        Purchase p;
        p.transactionId = entry["t"].get<std::string>();
        p.productId = entry["p"].get<std::string>();
        // The store's id is optional: an entry without it still counts and leaves the field empty.
        if (entry.contains("s") && entry["s"].is_string()) p.storeSpecificId = entry["s"].get<std::string>();
        out.push_back(std::move(p));
    }
    return out;
}

// The keys must match those ReadLedger looks for. An empty list is written as "[]", which reads
// back as no purchases.
std::string WriteLedger(const std::vector<Purchase>& purchases) {
    Json ledger = Json::array();
    for (const Purchase& p : purchases)
        ledger.push_back({{"t", p.transactionId}, {"p", p.productId}, {"s", p.storeSpecificId}});
    return ledger.dump();
}

}  // namespace

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can
    // still warn when a new enumerator is not handled.
    return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

// The base version answers before it returns, not through Pump, so a caller must be ready for
// `done` to run inside the call.
void PurchaseService::RestoreTransactions(std::function<void(bool)> done) {
    // Nothing is kept on a store's server here: every purchase was consumable and credited.
    if (done) done(true);
}

// Null for an unknown id, and for every id until the first Ready report is delivered. The pointer
// leads into products_, so it must not be kept across a later Ready report, which replaces the
// list.
const Product* PurchaseService::FindProduct(const std::string& id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.id == id; });
    return it == products_.end() ? nullptr : &*it;
}

// Reads the store afresh on each call, so the answer follows every applied change. With no store
// open the list is empty.
std::vector<Purchase> PurchaseService::PendingPurchases() const {
    const PreferenceStore* store = PreferenceStore::Current();
    return store ? ReadLedger(*store) : std::vector<Purchase>{};
}

// Only the transaction id is compared, so two purchases of the same product stay distinct.
bool PurchaseService::IsPending(const Purchase& purchase) const {
    const std::vector<Purchase> ledger = PendingPurchases();
    return std::any_of(ledger.begin(), ledger.end(),
                       [&](const Purchase& p) { return p.transactionId == purchase.transactionId; });
}

// The batch receives the whole remaining list, worked out from the store and not from the batch.
// With local-1 and local-2 stored, finishing local-1 writes a list of local-2 alone. A second call
// before the batch is applied would still see local-1, so finish one purchase per batch.
void PurchaseService::AddFinish(const Purchase& purchase, PreferenceStore::Batch& batch) const {
    std::vector<Purchase> ledger = PendingPurchases();
    std::erase_if(ledger, [&](const Purchase& p) { return p.transactionId == purchase.transactionId; });
    batch.SetString(kLedgerKey, WriteLedger(ledger));
}

void PurchaseService::ConfirmPendingPurchase(const Purchase& purchase) {
    PreferenceStore* store = PreferenceStore::Current();
    // A listener that already took the purchase off through AddFinish and then answers Complete
    // ends here, without a second write.
    if (!store || !IsPending(purchase)) return;
    PreferenceStore::Batch batch;
    AddFinish(purchase, batch);
    store->Apply(batch);
    store->Flush();
}

bool PurchaseService::RecordPaid(const std::string& productId, Purchase& out) {
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) {
        Log::Error("Purchases: no preference store is open; a purchase of \"" + productId +
                   "\" could not be kept, so it is not charged");
        return false;
    }
    // A missing, zero or negative counter starts at 1. A stored 7 gives "local-7" and leaves 8 for
    // the next purchase.
    const int number = std::max(store->GetInt(kNextTransactionKey).value_or(1), 1);
    out.transactionId = "local-" + std::to_string(number);
    out.productId = productId;
    if (const Product* product = FindProduct(productId)) out.storeSpecificId = product->storeSpecificId;
    std::vector<Purchase> ledger = ReadLedger(*store);
    ledger.push_back(out);
    // The ledger and the counter travel in one batch, so an id on the ledger is not saved apart
    // from the step that retires its number.
    PreferenceStore::Batch batch;
    batch.SetString(kLedgerKey, WriteLedger(ledger));
    batch.SetInt(kNextTransactionKey, number + 1);
    // A write that does not reach the disk now is kept and retried by the store with the credit
    // that follows, so the two still land in their order.
    store->Apply(batch);
    store->Flush();
    return true;
}

// Only queues the purchases; the ledger is untouched until the listener finishes them. Call it
// after PostInitialized, since the queue keeps order and the listener should have its products
// first.
void PurchaseService::RedeliverPending() {
    for (Purchase& p : PendingPurchases()) {
        Log::Info("Purchases: the unfinished purchase " + p.transactionId + " of \"" + p.productId +
                  "\" is delivered again");
        PostPurchase(std::move(p));
    }
}

void PurchaseService::PostInitialized(std::vector<Product> products) {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(Ready{std::move(products)});
}

void PurchaseService::PostInitializeFailed(InitializationFailureReason reason) {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(InitFailed{reason});
}

void PurchaseService::PostPurchase(Purchase purchase) {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(std::move(purchase));
}

void PurchaseService::PostFailed(std::string productId, PurchaseFailureReason reason) {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(Failed{std::move(productId), reason});
}

// A report being delivered has already left the queue and is not counted.
size_t PurchaseService::pendingReports() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void PurchaseService::Deliver(Report& report) {
    if (auto* ready = std::get_if<Ready>(&report)) {
        // The products and the flag are set before the call, so the listener can look up products
        // from inside OnInitialized.
        products_ = std::move(ready->products);
        initialized_ = true;
        if (listener_) listener_->OnInitialized();
        return;
    }
    if (auto* failed = std::get_if<InitFailed>(&report)) {
        // Clearing this lets a later Initialize try again.
        started_ = false;
        if (listener_) listener_->OnInitializeFailed(failed->reason);
        return;
    }
    if (auto* purchase = std::get_if<Purchase>(&report)) {
        // Without a listener nothing can be credited: the purchase stays on the ledger.
        if (!listener_) return;
        // After a Pending answer the purchase stays on the ledger until ConfirmPendingPurchase or
        // AddFinish removes it.
        if (listener_->ProcessPurchase(*purchase) == PurchaseProcessingResult::Complete)
            ConfirmPendingPurchase(*purchase);
        return;
    }
    if (auto* failed = std::get_if<Failed>(&report)) {
        // The listener gets a product even for an id that is not registered: one holding just that
        // id, with no price and not available.
        Product product;
        if (const Product* known = FindProduct(failed->productId)) {
            product = *known;
        } else {
            product.id = failed->productId;
            product.storeSpecificId = failed->productId;
        }
        if (listener_) listener_->OnPurchaseFailed(product, failed->reason);
    }
}

void PurchaseService::Pump(float realSeconds) {
    // Runs first, so that reports posted by the service's own clock go out in this same call.
    Advance(realSeconds);
    for (;;) {
        Report report;
        {
            // The lock covers only the removal. The listener may start another purchase whose
            // answer is posted at once, and posting takes the same non-recursive mutex. Such a
            // report is delivered by this loop too.
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            report = std::move(pending_.front());
            pending_.pop_front();
        }
        Deliver(report);
    }
}

// The returned reference lasts only until the next Install, which destroys the service it
// replaces.
PurchaseService& PurchaseService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LocalPurchaseService>();
    return *slot;
}

void PurchaseService::Install(std::unique_ptr<PurchaseService> service) { Slot() = std::move(service); }

// Looks at the slot without filling it, unlike Current. It is also true once Current has made the
// local service.
bool PurchaseService::Installed() { return Slot() != nullptr; }

}  // namespace tb
