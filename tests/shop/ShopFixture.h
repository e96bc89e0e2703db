#pragma once
// The game scene as it ships, with the shop page from its template, opened from the menu's SHOP
// button; the purchase service is the test double, so nothing is bought without a test's say.

#include <memory>
#include <string>

#include "monetization/Purchaser.h"
#include "platform/purchases/ManualPurchaseService.h"
#include "progression/PageShopItems.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb::testing {

class ShopTest : public MainPageTest {
protected:
    ShopTest() {
        ResetPurchases();
        auto manual = std::make_unique<ManualPurchaseService>();
        purchases = manual.get();
        PurchaseService::Install(std::move(manual));
    }
    ~ShopTest() override { ResetPurchases(); }

    static void ResetPurchases() {
        Purchaser::m_StoreController = nullptr;
        Purchaser::m_StoreExtensionProvider = nullptr;
        PurchaseService::Install(nullptr);
    }

    void SetUp() override {
        Load();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Modules::containShopItem);
        shop = Modules::containShopItem->GetComponentInChildren<PageShopItems>(true);
        ASSERT_NE(shop, nullptr);
    }

    void OpenShop() {
        ASSERT_TRUE(UISystem::Of(engine)->Click("Shop"));
        Frames(2);
        ASSERT_TRUE(Shown(Modules::containShopItem));
    }
    bool Click(const std::string& name) { return UISystem::Of(engine)->Click(name); }
    // One fixed step a frame, as the rows' animation counts them.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameObject* Row(const std::string& panel, const std::string& row) const {
        return Modules::containShopItem->Find("Canvas/" + panel + "/Scroll/Viewport/Content/" + row);
    }
    template <class T>
    T* On(GameObject* object, const char* path) const {
        GameObject* o = object ? object->Find(path) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string Saved(const char* key) const { return store->GetString(key).value_or("<absent>"); }

    ManualPurchaseService* purchases = nullptr;
    PageShopItems* shop = nullptr;
};

}  // namespace tb::testing
