/*
 * Carries a pack from the settings catalogue to a credited balance. Awake reads the catalogue,
 * Start registers it with the purchase service, Update pumps that service, and the answers come
 * back through the listener methods. OnInitialized sets the static pointers that open the way to
 * buying, restoring and showing prices; being static, they outlast a single Purchaser, and a later
 * one merely takes over as listener. On screen, a list copies its template once per matching pack,
 * each copy fills itself from the catalogue entry, and a click hands its product id to
 * BuyProductID through the static Instance.
 */
#include "monetization/Purchaser.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "platform/time/Time.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "state/SavedFormats.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// The index is clamped because it goes straight into the text lists: -1 reads as the first
// language, and an index past the end as the last.
int Language() { return std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1); }

const std::string& TextOf(const TextList& list) { return list[static_cast<size_t>(Language())]; }

std::string PackageName(int indexTitle) {
    const auto& cards = AllLanguages::shopPackage;
    // An index outside the shop's cards gives an empty name instead of reading past the list.
    if (indexTitle < 0 || static_cast<size_t>(indexTitle) >= cards.size()) return {};
    return TextOf(cards[static_cast<size_t>(indexTitle)]);
}

// A saved total and its enciphered copy, as SaveLoadData writes them, into the credit's batch.
void AddSaved(PreferenceStore::Batch& batch, const std::string& key, int value) {
    // The same text goes under the plain key and into the enciphered copy, so the two entries
    // stand for one number. Both join the caller's batch and are written when it is applied.
    const std::string text = SavedFormats::WholeNumber(value);
    batch.SetString(key, text);
    batch.SetString(key + SaveLoadData::kCopySuffix,
                    SaveLoadData::MaHoaVigenere(text, SaveLoadData::khoaBiMat));
}

void CallPage(GameObject* camera, const char* type, const char* operation) {
    if (camera) CallByName(camera, type, operation);
}

// The shop's page component is called on the camera under the shop's own root, so the search
// starts there. Null when the shop is not set, which CallPage accepts.
GameObject* ShopCamera() {
    GameObject* root = Modules::containShopItem.Get();
    return root ? root->Find("MainCamera") : nullptr;
}

// An absent key counts as success and leaves the default in place; a value that cannot be
// converted is logged and fails. So an entry without "Count" keeps 0, while "Count": "ten" is
// refused.
template <class T>
bool ReadKey(const Json& entry, const char* key, T& out, const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const std::exception&) {
        Log::Error(where + ": \"" + key + "\" has the wrong type");
        return false;
    }
}

}  // namespace

// These names serve twice: as the spelling FromJson accepts for "Type" and as the word
// ModificationText shows. Changing one here changes which catalogue files can be read.
const char* ModificationName(ModificationType type) {
    switch (type) {
        case ModificationType::Coin:
            return "Coin";
        case ModificationType::Key:
            return "Key";
        case ModificationType::DoubleCoin:
            return "DoubleCoin";
        case ModificationType::StarterPack:
            return "StarterPack";
    }
    return "Coin";
}

bool ProductIAP::FromJson(const Json& entry, ProductIAP& out, const std::string& where) {
    if (!entry.is_object()) {
        Log::Error(where + ": a catalogue entry is not an object; it is skipped");
        return false;
    }
    // The entry is read into a local copy, so a failure halfway leaves the caller's product
    // untouched.
    ProductIAP p;
    // The chain stops at the first key of a wrong type, so one bad key is logged for an entry,
    // followed by the line saying that the entry is skipped.
    bool ok = ReadKey(entry, "Name", p.Name, where) && ReadKey(entry, "ID", p.ID, where) &&
              ReadKey(entry, "IdAndroid", p.IdAndroid, where) && ReadKey(entry, "IdIOS", p.IdIOS, where) &&
              ReadKey(entry, "indexTitle", p.indexTitle, where) && ReadKey(entry, "Count", p.Count, where) &&
              ReadKey(entry, "Image", p.Image, where) && ReadKey(entry, "iconSale", p.iconSale, where);
    int kind = 0;
    ok = ok && ReadKey(entry, "productType", kind, where);
    // The range is tested on the plain number, before it becomes a ProductType. An absent key
    // leaves 0, which passes.
    if (ok && (kind < 0 || kind > 2)) {
        Log::Error(where + ": \"productType\" " + std::to_string(kind) + " is not 0, 1 or 2");
        ok = false;
    }
    p.productType = static_cast<ProductType>(kind);
    if (ok && entry.contains("Type")) {
        const Json& type = entry["Type"];
        bool known = false;
        for (ModificationType t : {ModificationType::Coin, ModificationType::Key,
                                   ModificationType::DoubleCoin, ModificationType::StarterPack}) {
            // The kind may be written as its name or as its number: "Key" and 1 both give
            // ModificationType::Key. Names must match in case.
            if ((type.is_string() && type.get<std::string>() == ModificationName(t)) ||
                (type.is_number_integer() && type.get<int>() == static_cast<int>(t))) {
                p.Type = t;
                known = true;
            }
        }
        // An unknown kind must fail here, since p.Type would otherwise stay Coin and the pack
        // would be credited as coins.
        if (!known) {
            Log::Error(where + ": \"Type\" is not Coin, Key, DoubleCoin or StarterPack");
            ok = false;
        }
    }
    if (!ok) {
        Log::Error(where + ": the entry \"" + p.Name + "\" is skipped");
        return false;
    }
    out = std::move(p);
    return true;
}

// ---- Start-up

void Purchaser::Awake() {
    // Set in Awake as well as in Start, so that Start methods running after this Awake already
    // find the instance and its catalogue.
    Instance = this;
    LoadSettingsFile();
}

void Purchaser::Start() {
    Instance = this;
    // The controller is static and may have been set by an earlier Purchaser; started() also
    // covers a service that was started but has not reported itself ready yet. In both cases a
    // second Initialize is avoided.
    if (m_StoreController || Service().started()) {
        // Started earlier in this process: only the reports come here from now on.
        Service().SetListener(this);
        return;
    }
    InitializePurchasing();
}

// The unscaled step lets the service advance independently of the game's time scale, so a purchase
// can go on while the game is paused.
void Purchaser::Update() { Service().Pump(Time::unscaledDeltaTime()); }

void Purchaser::OnDestroy() {
    // Each pointer is cleared only while it still refers to this object. If a new Purchaser
    // registered before the old one was destroyed, clearing without the test would cut off the new
    // one.
    if (Service().listener() == this) Service().SetListener(nullptr);
    if (Instance == this) Instance = nullptr;
}

void Purchaser::LoadSettingsFile() {
    if (settingsFile.empty()) return;
    const std::string path = engine().FindAsset(settingsFile);
    if (path.empty()) {
        Log::Error("Purchaser: no " + settingsFile + "; the catalogue is empty and nothing can be bought");
        return;
    }
    std::ifstream in(path);
    // The arguments ask for a discarded value instead of an exception on bad input, and allow
    // comments in the file. The result must therefore be tested before it is used.
    Json settings = Json::parse(in, nullptr, false, true);
    if (settings.is_discarded()) {
        Log::Error("Purchaser: " + settingsFile + " is not valid JSON; the catalogue is empty");
        return;
    }
    ApplySettings(settings, settingsFile);
}

bool Purchaser::ApplySettings(const Json& settings, const std::string& where) {
    // The "LocalStore" part concerns the local service alone, and is applied only before that
    // service has started; with another service it is ignored. It is handled ahead of the
    // catalogue checks, so a bad catalogue does not keep it from being applied.
    if (settings.is_object() && settings.contains("LocalStore")) {
        if (auto* local = dynamic_cast<LocalPurchaseService*>(&Service()); local && !local->started())
            local->Configure(LocalStoreOptions::FromJson(settings["LocalStore"], where));
    }
    auto section = settings.is_object() ? settings.find("Purchaser") : settings.end();
    if (section == settings.end() || !section->is_object()) {
        Log::Error("Purchaser: " + where + " has no \"Purchaser\" object; the catalogue is empty");
        return false;
    }
    auto list = section->find("productIAP");
    if (list == section->end() || !list->is_array()) {
        Log::Error("Purchaser: " + where + ": \"productIAP\" is not a list; the catalogue is empty");
        return false;
    }
    // One bad entry does not reject the list. With three entries of which the second is broken,
    // the catalogue gets the first and third, and the method returns false.
    bool ok = true;
    std::vector<ProductIAP> catalogue;
    for (const Json& entry : *list) {
        ProductIAP p;
        if (ProductIAP::FromJson(entry, p, "Purchaser: " + where)) {
            catalogue.push_back(std::move(p));
        } else {
            ok = false;
        }
    }
    // The new list is built aside and moved in at the end, so the early returns above leave the
    // previous catalogue as it was. The move also invalidates pointers obtained from FindEntry.
    productIAP = std::move(catalogue);
    return ok;
}

// Needs the catalogue to be loaded, because the definitions are made from it at this moment.
// Entries added to productIAP afterwards are not registered by this call.
void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    std::vector<ProductDefinition> definitions;
    for (const ProductIAP& p : productIAP) {
        ProductDefinition d;
        d.id = p.ID;
        d.type = p.productType;
        // The two mobile stores have ids of their own in the catalogue; the other two use the
        // pack's general ID. Purchases are matched by that general ID whatever the store.
        d.storeIds = {{"AppleAppStore", p.IdIOS},
                      {"GooglePlay", p.IdAndroid},
                      {"WinRT", p.ID},
                      {"FacebookStore", p.ID}};
        definitions.push_back(std::move(d));
    }
    // The callback captures nothing and looks Instance up when it is called, so it can outlive
    // this component. With no Purchaser around, the sheet shows the product id and plain English
    // buttons.
    Service().describeProduct = [](const std::string& productId) {
        return Instance ? Instance->SheetTexts(productId)
                        : PurchaseSheetTexts{productId, "", "Buy", "Cancel", ""};
    };
    Service().Initialize(std::move(definitions), this);
}

// Both pointers are set together in OnInitialized, so this stays false between Initialize and the
// service's answer.
bool Purchaser::IsInitialized() const {
    return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr;
}

PurchaseSheetTexts Purchaser::SheetTexts(const std::string& productId) const {
    PurchaseSheetTexts texts;
    // The id stands in as title for a product the catalogue does not hold; a match replaces it
    // with the card's name.
    texts.title = productId;
    for (const ProductIAP& p : productIAP) {
        if (p.ID != productId) continue;
        texts.title = PackageName(p.indexTitle);
        texts.detail = ProductButton::ModificationText(p);
        break;
    }
    texts.buy = TextOf(AllLanguages::shopButtonBuy);
    texts.cancel = TextOf(AllLanguages::menuCancel);
    texts.font = AllLanguages::FontA(Language());
    return texts;
}

// ---- The service's answers

void Purchaser::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    // From here on IsInitialized is true, for this and any later Purchaser of the process.
    m_StoreController = &Service();
    m_StoreExtensionProvider = &Service();
}

void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + ReasonName(reason));
}

// This only starts a purchase; nothing is credited here. The outcome arrives later through
// ProcessPurchase or OnPurchaseFailed, so a caller must not take a return from this call as
// payment.
void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const Product* product = m_StoreController->FindProduct(productId);
    if (product && product->availableToPurchase) {
        Log::Info("Purchasing product asychronously: '" + product->id + "'");
        m_StoreController->InitiatePurchase(product->id);
        return;
    }
    Log::Info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
}

// Runs for new purchases and for those the service reports again. The order matters: find the
// pack, make sure the purchase is still pending, change the total in memory, write total and
// finish together, then refresh the pages that show it.
PurchaseProcessingResult Purchaser::ProcessPurchase(const Purchase& purchase) {
    auto entry = std::find_if(productIAP.begin(), productIAP.end(),
                              [&](const ProductIAP& p) { return p.ID == purchase.productId; });
    if (entry == productIAP.end()) return PurchaseProcessingResult::Complete;
    PurchaseService& service = Service();
    if (!service.IsPending(purchase)) {
        // Reported again after its credit landed: paying it again would pay it twice.
        Log::Info("Purchaser: the purchase " + purchase.transactionId + " is already credited");
        return PurchaseProcessingResult::Complete;
    }
    PreferenceStore* store = PreferenceStore::Current();
    PreferenceStore::Batch batch;
    switch (entry->Type) {
        case ModificationType::Coin:
            Log::Info("Xử lý cộng " + std::to_string(entry->Count) + " Coins");
            // The saturating sum stops at the limit of int, so a large pack on a nearly full
            // balance cannot wrap round to a negative total.
            Modules::totalCoin = SaturatingAdd(Modules::totalCoin, entry->Count);
            AddSaved(batch, "SaveCoin", Modules::totalCoin);
            break;
        case ModificationType::Key:
            Log::Info("Xử lý cộng " + std::to_string(entry->Count) + " Keys");
            Modules::totalKey = SaturatingAdd(Modules::totalKey, entry->Count);
            AddSaved(batch, "SaveKey", Modules::totalKey);
            break;
        case ModificationType::DoubleCoin:
            Log::Info("Xử lý cộng Double Coin");
            break;
        case ModificationType::StarterPack:
            Log::Info("Xử lý thêm Starter Pack");
            break;
    }
    if (store) {
        // The finish joins the batch that already holds the new total, before Apply. Written
        // separately, a stop between the two writes could lose the credit or pay it twice.
        service.AddFinish(purchase, batch);
        store->Apply(batch);
        // Flushed before Complete is returned, so the service is not told the purchase is done
        // while the credit still waits to be written.
        store->Flush();
    } else {
        Log::Error("Purchaser: no preference store is open; the credit of " + purchase.transactionId +
                   " is not kept");
    }
    // The pages are told after the totals have changed, and only if they are active. Coins refresh
    // the shop; keys refresh the shop and the main game page.
    if (entry->Type == ModificationType::Coin) {
        if (Modules::containShopItem && Modules::containShopItem->activeInHierarchy())
            CallPage(ShopCamera(), "PageShopItems", "UpdateCoins");
    } else if (entry->Type == ModificationType::Key) {
        if (Modules::containShopItem && Modules::containShopItem->activeInHierarchy())
            CallPage(ShopCamera(), "PageShopItems", "UpdateKeys");
        if (Modules::containMainGame && Modules::containMainGame->activeInHierarchy() && Engine::HasCurrent())
            CallPage(Engine::Current().FindWithTag("MainCamera"), "PageMainGame", "UpdateKeys");
    }
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
              "', PurchaseFailureReason: " + ReasonName(reason));
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = m_StoreController->PlatformName();
    // Restoring goes ahead on these two Apple platforms; elsewhere the request ends with a log
    // line.
    if (platform != "IPhonePlayer" && platform != "OSXPlayer") {
        Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
        return;
    }
    Log::Info("RestorePurchases started ...");
    // The callback captures nothing, so it may run after this component is gone. Its result is
    // logged and changes no state.
    m_StoreExtensionProvider->RestoreTransactions([](bool result) {
        Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                  ". If no further messages, no purchases available to restore.");
    });
}

// Takes the first pack in catalogue order that is large enough, not the closest fit. For a
// quantity of 200, packs listed as 100, 1000, 500 lead to the 1000 pack; listed in rising order
// they lead to 500. Does nothing when no pack is large enough.
void Purchaser::AutoBuy(ProductType kind, int quantity) {
    for (const ProductIAP& p : productIAP) {
        if (p.productType == kind && p.Count >= quantity) {
            BuyProductID(p.ID);
            return;
        }
    }
}

// The pointer leads into productIAP, so it must not be kept across a reload of the catalogue.
const ProductIAP* Purchaser::FindEntry(const std::string& name) const {
    auto it = std::find_if(productIAP.begin(), productIAP.end(),
                           [&](const ProductIAP& p) { return p.Name == name; });
    return it == productIAP.end() ? nullptr : &*it;
}

void Purchaser::Describe(TypeDescriber<Purchaser>& d) {
    using V = Purchaser;
    d.Field("settingsFile", &V::settingsFile)
        .Operation("InitializePurchasing", &V::InitializePurchasing)
        .Operation("RestorePurchases", &V::RestorePurchases);
}

TB_COMPONENT(Purchaser)

// ---- A product on screen

std::string ProductButton::ModificationText(const ProductIAP& data) {
    std::string text = std::to_string(data.Count) + " " + ModificationName(data.Type);
    if (data.Count >= 2) text += "s";
    return text;
}

// Sets the fonts whenever the button is enabled, then refills the texts by Name, which picks up a
// changed language or a price that has become known. A button without a Name keeps its texts.
void ProductButton::OnEnable() {
    const int lang = Language();
    if (title) title->font = AllLanguages::FontA(lang);
    if (description) description->font = AllLanguages::FontB(lang);
    if (textButton) textButton->font = AllLanguages::FontA(lang);
    if (Name.empty() || !Purchaser::Instance) return;
    if (const ProductIAP* entry = Purchaser::Instance->FindEntry(Name)) Fill(*entry);
}

// Name is kept so that a later OnEnable can find the same entry again.
void ProductButton::UpdateData(const ProductIAP& data) {
    Fill(data);
    Name = data.Name;
}

void ProductButton::Fill(const ProductIAP& data) {
    if (textButton) textButton->text = TextOf(AllLanguages::shopButtonBuy);
    if (title) title->text = PackageName(data.indexTitle);
    if (description) {
        description->text = TextOf(AllLanguages::shopStartPurchase) + " " + std::to_string(data.Count) + " " +
                            TextOf(data.Type == ModificationType::Coin ? AllLanguages::shopEndCoinPurchase
                                                                       : AllLanguages::shopEndKeysPurchase);
    }
    if (modification) modification->text = ModificationText(data);
    // Before the service is ready the price text is left alone; a later fill sets it.
    if (price && Purchaser::Instance && Purchaser::Instance->IsInitialized()) {
        const Product* product = Purchaser::m_StoreController->FindProduct(data.ID);
        const std::string text = product ? product->localizedPriceString : std::string();
        price->text = text.empty() ? "????" : text;
    }
    if (image && !data.Image.empty()) image->sprite.texture = data.Image;
    if (iconSale) {
        if (!data.iconSale.empty()) {
            iconSale->sprite.texture = data.iconSale;
            iconSale->color = {1, 1, 1, 1};
        } else {
            // Zero alpha hides the badge without deactivating its object; the branch above
            // restores full alpha, so a refilled button can show it again.
            iconSale->color = {1, 1, 1, 0};
        }
    }
    // This is the id OnClick buys, so a button that was never filled and has no id set does
    // nothing when pressed.
    productID = data.ID;
}

void ProductButton::OnClick() {
    if (!productID.empty() && Purchaser::Instance) Purchaser::Instance->BuyProductID(productID);
}

void ProductButton::Describe(TypeDescriber<ProductButton>& d) {
    using V = ProductButton;
    d.Field("Name", &V::Name)
        .Field("productID", &V::productID)
        .Field("title", &V::title)
        .Field("description", &V::description)
        .Field("price", &V::price)
        .Field("modification", &V::modification)
        .Field("textButton", &V::textButton)
        .Field("image", &V::image)
        .Field("iconSale", &V::iconSale)
        .Operation("OnClick", &V::OnClick);
}

TB_COMPONENT(ProductButton)

// ---- A list of products of one kind

void InitializePurchaserButton::Start() { CreateButton(); }

void InitializePurchaserButton::CreateButton() {
    GameObject* original = itemButton.Get();
    if (!original || !Purchaser::Instance) return;
    // Buttons are made in catalogue order, one for each pack of this list's Type.
    for (const ProductIAP& entry : Purchaser::Instance->productIAP) {
        if (entry.Type != Type) continue;
        GameObject* copy = engine().Instantiate(*original, gameObject());
        if (!copy) continue;
        // Switched on explicitly, so a template that is already inactive still gives visible
        // copies.
        copy->SetActive(true);
        if (auto* button = copy->GetComponent<ProductButton>()) button->UpdateData(entry);
    }
    // The template is hidden after the copying, leaving only the filled buttons to be seen.
    original->SetActive(false);
}

void InitializePurchaserButton::Describe(TypeDescriber<InitializePurchaserButton>& d) {
    using V = InitializePurchaserButton;
    d.Field("Type", &V::Type).Field("itemButton", &V::itemButton).Operation("CreateButton", &V::CreateButton);
}

TB_COMPONENT(InitializePurchaserButton)

}  // namespace tb
