#include "platform/purchases/LocalPurchaseService.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/purchases/PurchaseSheet.h"

namespace tb {

LocalStoreOptions LocalStoreOptions::FromJson(const Json& settings, const std::string& where) {
    LocalStoreOptions o;
    if (!settings.is_object()) {
        if (!settings.is_null())
            Log::Error(where + ": the local store's settings are not an object; it sells nothing");
        return o;
    }
    if (auto it = settings.find("initializeSeconds"); it != settings.end()) {
        if (it->is_number()) {
            o.initializeSeconds = it->get<float>();
        } else {
            Log::Error(where + ": \"initializeSeconds\" is not a number; it keeps its default");
        }
    }
    if (auto it = settings.find("sheetTemplate"); it != settings.end()) {
        if (it->is_string()) {
            o.sheetTemplate = it->get<std::string>();
        } else {
            Log::Error(where + ": \"sheetTemplate\" is not a text; it keeps its default");
        }
    }
    auto products = settings.find("products");
    if (products == settings.end()) return o;
    if (!products->is_object()) {
        Log::Error(where + ": \"products\" is not an object of product ids; the store sells nothing");
        return o;
    }
    for (const auto& [id, offer] : products->items()) {
        if (!offer.is_object() || !offer.contains("price") || !offer["price"].is_string()) {
            Log::Error(where + ": the product \"" + id + "\" has no price text; it is not sold");
            continue;
        }
        LocalStoreOptions::Offer entry;
        entry.price = offer["price"].get<std::string>();
        if (auto a = offer.find("available"); a != offer.end()) {
            if (a->is_boolean()) {
                entry.available = a->get<bool>();
            } else {
                Log::Error(where + ": \"available\" of \"" + id + "\" is not true or false; it stays true");
            }
        }
        o.offers[id] = std::move(entry);
    }
    return o;
}

LocalPurchaseService::~LocalPurchaseService() { RemoveSheet(); }

void LocalPurchaseService::Initialize(std::vector<ProductDefinition> products, PurchaseListener* listener) {
    listener_ = listener;
    if (started_) return;
    started_ = true;
    definitions_ = std::move(products);
    initTimer_ = options_.initializeSeconds;
}

void LocalPurchaseService::Advance(float realSeconds) {
    if (initTimer_ >= 0) {
        initTimer_ -= realSeconds;
        if (initTimer_ <= 0) {
            initTimer_ = -1;
            std::vector<Product> sold;
            for (const ProductDefinition& d : definitions_) {
                auto offer = options_.offers.find(d.id);
                if (offer == options_.offers.end()) continue;
                Product p;
                p.id = d.id;
                p.storeSpecificId = d.id;
                p.type = d.type;
                p.availableToPurchase = offer->second.available;
                p.localizedPriceString = offer->second.price;
                sold.push_back(std::move(p));
            }
            if (sold.empty()) {
                PostInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            } else {
                PostInitialized(std::move(sold));
                RedeliverPending();
            }
        }
    }
    // The scene under the sheet went away (a scene change): to the game that is a cancel.
    if (!sheetProduct_.empty() && !sheet_) {
        const std::string product = std::move(sheetProduct_);
        sheetProduct_.clear();
        PostFailed(product, PurchaseFailureReason::UserCancelled);
    }
}

void LocalPurchaseService::InitiatePurchase(const std::string& productId) {
    if (!initialized()) {
        PostFailed(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    if (!sheetProduct_.empty()) {
        PostFailed(productId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    const Product* product = FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        PostFailed(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    GameObject* original =
        Engine::HasCurrent() ? Engine::Current().Template(options_.sheetTemplate) : nullptr;
    GameObject* view = original ? Engine::Current().Instantiate(*original) : nullptr;
    PurchaseSheet* sheet = view ? view->GetComponent<PurchaseSheet>() : nullptr;
    if (!sheet) {
        Log::Error("Local store: the payment sheet " + options_.sheetTemplate + " cannot be drawn");
        if (view) Engine::Current().Destroy(view);
        PostFailed(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    PurchaseSheetTexts texts;
    texts.title = productId;
    if (describeProduct) texts = describeProduct(productId);
    for (auto [label, text] :
         {std::pair{&sheet->title, &texts.title}, std::pair{&sheet->detail, &texts.detail},
          std::pair{&sheet->buyLabel, &texts.buy}, std::pair{&sheet->cancelLabel, &texts.cancel}}) {
        if (!*label) continue;
        (*label)->text = *text;
        if (!texts.font.empty()) (*label)->font = texts.font;
    }
    if (sheet->price) sheet->price->text = product->localizedPriceString;
    sheet->onAnswer = [this](bool buy) { Answer(buy); };
    sheet_ = view;
    sheetProduct_ = productId;
}

void LocalPurchaseService::Answer(bool buy) {
    if (sheetProduct_.empty()) return;
    const std::string productId = std::move(sheetProduct_);
    sheetProduct_.clear();
    RemoveSheet();
    if (!buy) {
        PostFailed(productId, PurchaseFailureReason::UserCancelled);
        return;
    }
    Purchase purchase;
    if (!RecordPaid(productId, purchase)) {
        PostFailed(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    PostPurchase(std::move(purchase));
}

void LocalPurchaseService::RemoveSheet() {
    GameObject* view = sheet_.Get();
    sheet_ = nullptr;
    if (!view) return;
    if (auto* sheet = view->GetComponent<PurchaseSheet>()) sheet->onAnswer = nullptr;
    if (Engine::HasCurrent()) Engine::Current().Destroy(view);
}

}  // namespace tb
