// The house adverts the game draws itself, through the controller, offscreen: what the player
// sees, when the close button may be used, and what the rewarded video pays. Set
// TB_TEST_SHOTS=DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/wiring/WireGame.h"
#include "monetization/ADSController.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/LocalAdsService.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/InterfaceRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "tests/render/OffscreenWindow.h"

namespace tb::testing {
namespace {

// Runs the advert controller over the service that draws its own adverts as views inside the
// engine, where loads and countdowns advance with the frames a test steps. A test requests an
// advert, steps past the load time taken from the service's options, looks the view up by advert
// id and checks its texts and buttons. The window is shared by the suite and may be null; then
// nothing is rendered and no pictures are read, but the checks on views still run.
class HouseAds : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    static void SetUpTestSuite() { OpenOffscreenWindow(window); }
    static void TearDownTestSuite() { window.reset(); }

    // The service is installed before the scene loads, because the controller takes its
    // rewarded-video object from it in Start, which runs in the first frame. The render systems
    // are added only when there is a window.
    HouseAds() {
        Log::SetQuiet(true);
        WireGame();
        ModulesFields::RestoreDefaults();
        auto service = std::make_unique<LocalAdsService>();
        local = service.get();
        AdsService::Install(std::move(service));
        engine = std::make_unique<Engine>(TB_ASSETS_DIR);
        engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);  // the icons and button images
        UISystem::Install(*engine);
        if (window) {
            window->DrawableSize(engine->screen.width, engine->screen.height);
            renderer = engine->AddSystem(std::make_unique<RenderSystem>(*engine));
            InterfaceRenderer::Install(*engine, *renderer);
        }
        EXPECT_TRUE(engine->LoadSceneFromJson("Ads", Json::parse(R"({"objects": [
            {"name": "Game", "components": [{"type": "Camera", "backgroundColor": "#6FA8DC"}]},
            {"name": "Ads", "components": [{"type": "ADSController"}]}]})")));
        Frames(1);
        controller = ADSController::Instance;
    }
    // The engine goes first, so the controller and the views are destroyed while the service they
    // work with is still installed.
    ~HouseAds() override {
        engine.reset();
        AdsService::Install(nullptr);
        ModulesFields::RestoreDefaults();
        Log::SetQuiet(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.1 s is 3 frames. Without the 0.5, a quotient just under
    // 3 would be cut to 2 and the wait would fall short.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Steps one frame so that the picture shows the present state. With a renderer this also moves
    // the adverts' clocks on by 1/30 s, so checks after a shot must hold with or without that
    // extra frame.
    void Shot(const std::string& name) {
        if (!renderer) return;
        Frames(1);
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = renderer->ReadScreen(w, h);
        if (const char* dir = std::getenv("TB_TEST_SHOTS"); dir && *dir) {
            std::string error;
            PngFile::Write(std::string(dir) + "/" + name + ".png", w, h, pixels, error);
        }
    }
    HouseAdView* View(AdId ad) const {
        GameObject* view = local->ViewOf(ad);
        return view ? view->GetComponent<HouseAdView>() : nullptr;
    }
    bool Click(const std::string& button) { return UISystem::Of(*engine)->Click(button); }

    static std::unique_ptr<Window> window;
    LocalAdsService* local = nullptr;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    ADSController* controller = nullptr;
};

std::unique_ptr<Window> HouseAds::window;

TEST_F(HouseAds, TheBannerShowsItselfOnceLoadedAndGoesAtTheRunEnd) {
    ASSERT_NE(controller, nullptr);
    controller->RequestBanners();
    EXPECT_EQ(local->ViewOf(controller->bannerView), nullptr) << "still loading";
    Seconds(local->options().loadSeconds + 0.1f);
    GameObject* banner = local->ViewOf(controller->bannerView);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    Shot("ads_banner");
    Modules::CheckShowAds();
    // The frame lets the destroyed banner leave the hierarchy. The search by name backs up the
    // zero id, which alone would not prove that.
    Frames(1);
    EXPECT_EQ(controller->bannerView, 0);
    EXPECT_EQ(engine->Find("HouseBanner(Clone)", true), nullptr);
}

TEST_F(HouseAds, TheInterstitialClosesOnlyAfterItsWait) {
    controller->RequestInterstitial(false);
    Seconds(local->options().loadSeconds + 0.1f);
    ASSERT_EQ(controller->interstitialState, AdsState::Loaded);
    Modules::CheckShowAds();
    Frames(1);
    HouseAdView* view = View(controller->interstitial);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->closeButton->activeSelf());
    EXPECT_EQ(view->countdown->text, "You can close this in 3");
    Shot("ads_interstitial_wait");
    local->CloseAd(controller->interstitial);  // pressed through the backdrop: ignored
    EXPECT_NE(View(controller->interstitial), nullptr);

    // The frame stepped since the show counts towards the wait, so stepping the full time again
    // ends just past it and the button has to be active.
    Seconds(local->options().interstitialCloseAfter);
    ASSERT_NE(View(controller->interstitial), nullptr);
    EXPECT_TRUE(view->closeButton->activeSelf());
    Shot("ads_interstitial_closable");
    EXPECT_TRUE(Click("Close"));
    Frames(2);
    EXPECT_EQ(View(controller->interstitial), nullptr);
    // The controller's closed handler writes this line, so the click went all the way from the
    // view through the service to the controller.
    EXPECT_EQ(Log::LastLine(), "Interstitial: Đã đóng");
}

TEST_F(HouseAds, TheRewardedVideoCountsDownAndPaysOnlyAtItsEnd) {
    struct Case {
        const char* what;
        float closeAfter;  // seconds of the video before the player closes it
        int keys;
    };
    const float length = local->options().rewardedSeconds;
    for (const Case& c :
         {Case{"closed halfway", length / 2, 0}, Case{"watched to the end", length + 0.2f, 1}}) {
        SCOPED_TRACE(c.what);
        Modules::totalKey = 0;
        Modules::itemBonusViewAds = "Key";
        int paid = 0;
        // The callback also hears false once the video loads, so paid counts true alone. Checking
        // it beside totalKey tells a double call from a double payment.
        controller->RequestRewardBasedVideo(true, [&paid](bool watched) {
            if (watched) {
                ++paid;
                Modules::RewardKeysSkis();
            }
        });
        Seconds(local->options().loadSeconds + 0.1f);
        HouseAdView* view = View(controller->rewardBasedVideo);
        ASSERT_NE(view, nullptr) << "shown as soon as it loaded";
        Seconds(c.closeAfter);
        ASSERT_NE(View(controller->rewardBasedVideo), nullptr);
        Shot(c.keys ? "ads_video_done" : "ads_video_half");
        if (c.keys) {
            EXPECT_EQ(view->countdown->text, "Reward earned!");
            EXPECT_EQ(view->closeLabel->text, "Collect");
        } else {
            EXPECT_EQ(view->countdown->text, HouseAdView::Format("Reward in {0} s", length - c.closeAfter));
            EXPECT_EQ(view->closeLabel->text, "Skip (no reward)");
            // The video starts during the 0.1 s of slack after the load, so it is a little past
            // half here; the tolerance covers those frames.
            EXPECT_NEAR(view->progress->fillAmount, 0.5f, 0.05f);
        }
        EXPECT_TRUE(Click("Close"));
        Seconds(1);
        EXPECT_EQ(View(controller->rewardBasedVideo), nullptr);
        EXPECT_EQ(Modules::totalKey, c.keys);
        EXPECT_EQ(paid, c.keys);
    }
}

TEST_F(HouseAds, AnUnknownUnitFailsToLoad) {
    controller->rewardAndroid = "";
    // Starts as true, so that false can only have come from the callback.
    bool heard = true;
    controller->RequestRewardBasedVideo(true, [&heard](bool watched) { heard = watched; });
    Frames(2);
    EXPECT_EQ(controller->rewardState, AdsState::Error);
    EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace tb::testing
