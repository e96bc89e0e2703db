#pragma once
// A scene with the advert controller over the manual ads service, which the tests drive event by
// event; the model at its defaults.

#include <gtest/gtest.h>

#include <memory>

#include "app/wiring/WireGame.h"
#include "flow/PageMainGame.h"
#include "monetization/ADSController.h"
#include "platform/ads/ManualAdsService.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"

namespace tb::testing {

class AdsTest : public ::testing::Test {
protected:
    explicit AdsTest(const char* controllerJson = R"({"type": "ADSController"})") {
        Log::SetQuiet(true);
        WireGame();
        ModulesFields::RestoreDefaults();
        auto manual = std::make_unique<ManualAdsService>();
        ads = manual.get();
        AdsService::Install(std::move(manual));
        engine = std::make_unique<Engine>(TB_ASSETS_DIR);
        const Json scene = {
            {"objects",
             Json::array({{{"name", "Ads"}, {"components", Json::array({Json::parse(controllerJson)})}}})}};
        EXPECT_TRUE(engine->LoadSceneFromJson("Ads", scene));
        engine->Frame(1.0f / 60.0f);  // Start takes the rewarded-video object
        controller = ADSController::Instance;
    }
    ~AdsTest() override {
        engine.reset();
        AdsService::Install(nullptr);
        ModulesFields::RestoreDefaults();
        Log::SetQuiet(false);
    }

    // One run cycle as the game goes through it: the main page's reset asks for an interstitial
    // (which the service may load before the run ends) and a banner, then the run ends. True when
    // the run end showed the interstitial.
    bool RunCycle(bool loadArrives = true) {
        PageMainGame::hooks().requestInterstitial(false);
        PageMainGame::hooks().requestBanners();
        const AdId ad = LiveInterstitial();
        if (loadArrives && !ads->IsLoaded(ad)) ads->Fire(ad, AdEvent::loaded);
        const int before = Shows(ad);
        Modules::CheckShowAds();
        const bool shown = Shows(ad) > before;
        if (shown) ads->Fire(ad, AdEvent::closed);  // the player closes it before the next run
        return shown;
    }

    AdId LiveInterstitial() const {
        const auto* ad = ads->Newest(AdFormat::interstitial);
        return ad ? ad->id : 0;
    }
    int Shows(AdId id) const {
        int n = 0;
        for (const auto& call : ads->calls()) n += call == "Show " + std::to_string(id);
        return n;
    }
    int Loads(AdId id) const {
        const auto* ad = ads->Find(id);
        return ad ? ad->loads : 0;
    }

    ManualAdsService* ads = nullptr;
    std::unique_ptr<Engine> engine;
    ADSController* controller = nullptr;
};

}  // namespace tb::testing
