// The advert controller over the manual service: the interstitial rule at the end of runs, the
// rewarded video that pays only once watched, the states of every kind and the log lines.

#include <string>
#include <vector>

#include "tests/ads/AdsFixture.h"

namespace tb::testing {
namespace {

// Drives the advert controller over a manual service, in which a load, a close or a reward happens
// when a test fires it at an advert's id. A test requests an advert through the controller or the
// page hooks, fires events, then compares the controller's state, the service's counts of adverts,
// loads and shows, and the last log line. A shown interstitial has to be closed before another
// replaces it. The run-end count and the keys are static on Modules, so loops over cases reset
// them for each row.
TEST_F(AdsTest, TheInterstitialComesAtEveryRunEndWithTwoAndEveryThirdWithFour) {
    struct Case {
        int timeShowInterstitial;
        std::vector<bool> shown;
        std::vector<int> counts;
    };
    // A limit of N shows at each (N-1)th run end in these rows. With 4 the count goes 1, 2, and
    // the third end shows and puts it back to 0; with 2 the first step is already enough, so the
    // count reads 0 after each run.
    const Case cases[] = {
        {2, {true, true, true, true, true, true}, {0, 0, 0, 0, 0, 0}},
        {4, {false, false, true, false, false, true}, {1, 2, 0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeShowInterstitial);
        Modules::timeShowInterstitial = c.timeShowInterstitial;
        Modules::runTimeShowInterstitial = 0;
        for (size_t run = 0; run < c.shown.size(); ++run) {
            // With 4, the first two ends leave a loaded interstitial behind. RunCycle sees that
            // and fires no second loaded event, and the third end shows that same advert.
            EXPECT_EQ(RunCycle(), c.shown[run]) << "run " << run;
            EXPECT_EQ(Modules::runTimeShowInterstitial, c.counts[run]) << "run " << run;
            EXPECT_EQ(ads->Count(AdFormat::banner), 0) << "every run end removes the banner";
            EXPECT_EQ(controller->bannerView, 0);
        }
        EXPECT_EQ(ads->Count(AdFormat::interstitial), 1) << "replaced interstitials are destroyed";
    }
}

// Both run ends are due at the default limit the fixture restores. The first finds its advert
// still loading, so it shows nothing yet uses up its turn; the load that arrives later serves the
// second.
TEST_F(AdsTest, AnInterstitialStillLoadingAtTheRunEndWaitsLoadedForTheNextOne) {
    EXPECT_FALSE(RunCycle(false));
    EXPECT_EQ(Modules::runTimeShowInterstitial, 0) << "the count starts again though nothing showed";
    const AdId ad = LiveInterstitial();
    ads->Fire(ad, AdEvent::loaded);
    EXPECT_EQ(controller->interstitialState, AdsState::Loaded);
    EXPECT_EQ(Shows(ad), 0) << "the reset asked without showing";
    // The next reset keeps the loaded one instead of loading another.
    EXPECT_TRUE(RunCycle(false));
    EXPECT_EQ(Loads(ad), 1);
    EXPECT_EQ(controller->interstitialState, AdsState::None);
}

// A new request replaces the banner before it, so the page may ask again without removing the old
// one. RequestBanners places it at the bottom, while the single RequestBanner uses the top.
TEST_F(AdsTest, OnlyTheNewestBannerStaysWhenBannersAreRequestedAgain) {
    controller->RequestBanners();
    controller->RequestBanners();  // home from the pause dialog, then the reset
    EXPECT_EQ(ads->Count(AdFormat::banner), 1);
    const auto* banner = ads->Newest(AdFormat::banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->unitId, "tb-house/banner/android");
    EXPECT_EQ(banner->position, AdPosition::bottom);
    EXPECT_TRUE(banner->size.fullWidth);
    EXPECT_EQ(banner->loads, 1);
}

// The main page's free-keys button: it pays through the run end's reward.
struct KeysButton {
    std::vector<bool> heard;
    // The controller keeps the callback and runs it from later events. It captures this, so the
    // button must outlive the last event fired for its video.
    void Press() {
        Modules::itemBonusViewAds = "Key";
        PageMainGame::hooks().requestRewardBasedVideo(true, [this](bool watched) {
            heard.push_back(watched);
            if (watched) PageMainGame::hooks().rewardKeysSkis();
        });
    }
};

// The callback hears false as soon as the video has loaded and is shown, then true at the rewarded
// event. False therefore means not paid yet, not a final refusal, and the caller must pay on true
// alone.
TEST_F(AdsTest, ARewardedVideoPaysOnceWhenWatchedToItsEndAndNothingWhenClosedEarly) {
    struct Case {
        const char* what;
        std::vector<AdEvent> afterShow;
        int keys;
        std::vector<bool> heard;
    };
    const Case cases[] = {
        {"watched to the end",
         {AdEvent::opening, AdEvent::started, AdEvent::rewarded, AdEvent::closed},
         1,
         {false, true}},
        {"closed early", {AdEvent::opening, AdEvent::started, AdEvent::closed}, 0, {false}},
        {"left for another app", {AdEvent::opening, AdEvent::leftApplication, AdEvent::closed}, 0, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modules::totalKey = 0;
        KeysButton button;
        button.Press();
        const AdId video = controller->rewardBasedVideo;
        ASSERT_NE(video, 0);
        EXPECT_EQ(ads->Find(video)->unitId, "tb-house/rewarded/android");
        ads->Fire(video, AdEvent::loaded);
        EXPECT_EQ(Shows(video), 1) << "shown as soon as it has loaded";
        for (AdEvent e : c.afterShow) ads->Fire(video, e);
        EXPECT_EQ(Modules::totalKey, c.keys);
        EXPECT_EQ(button.heard, c.heard);
        // The controller reuses one rewarded-video object, so the id is the same in the next row.
        // Without clearing the call list, Shows would count 2 there.
        ads->ClearCalls();
    }
}

TEST_F(AdsTest, RewardedVideoRequestsFollowTheLoadStates) {
    const AdId video = controller->rewardBasedVideo;
    std::vector<std::string> heard;
    auto callback = [&heard](const char* who) {
        return [&heard, who](bool w) { heard.push_back(who + std::string(w ? "+" : "-")); };
    };

    // A press while the load is under way starts no second load; the newer callback takes over.
    controller->RequestRewardBasedVideo(true, callback("first"));
    controller->RequestRewardBasedVideo(true, callback("second"));
    EXPECT_EQ(Loads(video), 1);
    EXPECT_EQ(controller->rewardState, AdsState::Loading);
    ads->Fire(video, AdEvent::loaded);
    // The one load answers the callback in place when it ends, so "second-" is heard and the first
    // caller gets no answer at all.
    EXPECT_EQ(heard, (std::vector<std::string>{"second-"}));
    EXPECT_EQ(Shows(video), 1);
    EXPECT_EQ(controller->rewardState, AdsState::None);
    EXPECT_FALSE(controller->rewardVideoAutoShow);

    // Loaded without showing, then a press shows it at once.
    controller->RequestRewardBasedVideo(false, callback("quiet"));
    ads->Fire(video, AdEvent::loaded);
    EXPECT_EQ(controller->rewardState, AdsState::Loaded);
    EXPECT_EQ(Shows(video), 1);
    controller->RequestRewardBasedVideo(true, callback("press"));
    EXPECT_EQ(Shows(video), 2);
    EXPECT_EQ(Loads(video), 2);

    // A failed load tells the caller false and waits for the next request to try again.
    heard.clear();
    controller->RequestRewardBasedVideo(true, callback("failing"));
    ads->Fire(video, AdEvent::failedToLoad);
    EXPECT_EQ(controller->rewardState, AdsState::Error);
    EXPECT_EQ(heard, (std::vector<std::string>{"failing-"}));
    controller->ShowRewardBasedVideo();
    EXPECT_EQ(Shows(video), 2) << "nothing loaded, nothing shown";
    EXPECT_EQ(controller->rewardState, AdsState::Error);
    controller->RequestRewardBasedVideo(true, callback("again"));
    // Four loads on the one object: the shared first one, the quiet one, the failing one and this
    // retry. Error does not hold back a request as Loading does.
    EXPECT_EQ(Loads(video), 4);
    EXPECT_EQ(controller->rewardState, AdsState::Loading);
}

TEST_F(AdsTest, InterstitialAndNativeAdsFollowTheirLoadStates) {
    controller->RequestInterstitial(false);
    const AdId first = LiveInterstitial();
    EXPECT_EQ(ads->Find(first)->unitId, "tb-house/interstitial/android");
    controller->RequestInterstitial(true);  // under way: only the auto-show flag changes
    EXPECT_EQ(LiveInterstitial(), first);
    EXPECT_EQ(Loads(first), 1);
    EXPECT_TRUE(controller->interstitialAutoShow);
    ads->Fire(first, AdEvent::loaded);
    EXPECT_EQ(Shows(first), 1) << "auto-shown when it arrives";
    // None comes with the show, not with the close: the state tells whether an advert is ready,
    // while the shown one is still alive on screen.
    EXPECT_EQ(controller->interstitialState, AdsState::None);

    // Once the player closes it, a failed one is replaced by a new one, and the old one destroyed.
    ads->Fire(first, AdEvent::closed);
    controller->RequestInterstitial(false);
    const AdId second = LiveInterstitial();
    EXPECT_NE(second, first);
    EXPECT_TRUE(ads->Find(first)->destroyed);
    // This one fails before it is shown, so there is no close to wait for and the next request can
    // replace it at once.
    ads->Fire(second, AdEvent::failedToLoad);
    EXPECT_EQ(controller->interstitialState, AdsState::Error);
    controller->ShowInterstitial();
    EXPECT_EQ(Shows(second), 0);
    EXPECT_EQ(controller->interstitialState, AdsState::Error);
    controller->RequestInterstitial(false);
    EXPECT_TRUE(ads->Find(second)->destroyed);
    EXPECT_EQ(ads->Count(AdFormat::interstitial), 1);

    // A loaded one and a request that wants it shown: shown at once, no new load.
    const AdId third = LiveInterstitial();
    ads->Fire(third, AdEvent::loaded);
    controller->RequestInterstitial(true);
    EXPECT_EQ(Shows(third), 1);
    EXPECT_EQ(Loads(third), 1);

    // The native ad: one at a time, back to None when it opens.
    controller->RequestNativeExpressAdView(UIRect{});
    controller->RequestNativeExpressAdView(UIRect{});
    EXPECT_EQ(ads->Count(AdFormat::nativeExpress), 1);
    const AdId native = ads->Newest(AdFormat::nativeExpress)->id;
    EXPECT_EQ(ads->Find(native)->size.height, 150);
    ads->Fire(native, AdEvent::loaded);
    EXPECT_EQ(controller->nativeState, AdsState::Loaded);
    ads->Fire(native, AdEvent::opening);
    EXPECT_EQ(controller->nativeState, AdsState::None);
}

// The pause dialog's home button resets the game in the frame its interstitial shows: the request
// for the next one must not take the shown one off the screen.
TEST_F(AdsTest, AnInterstitialOnScreenIsKeptUntilClosedAndTheNextRequestWaitsForIt) {
    PageMainGame::hooks().requestInterstitial(false);
    const AdId shown = LiveInterstitial();
    ads->Fire(shown, AdEvent::loaded);
    Modules::CheckShowAds();
    ASSERT_EQ(Shows(shown), 1);
    // Both requests arrive while the advert is on screen and are held, the later one replacing the
    // earlier. That is why auto-show is expected to be true after the close.
    for (bool autoShow : {false, true}) controller->RequestInterstitial(autoShow);
    EXPECT_FALSE(ads->Find(shown)->destroyed);
    EXPECT_EQ(LiveInterstitial(), shown);
    // Passing true counts destroyed adverts as well, so 1 means that no second interstitial was
    // even created behind the shown one.
    EXPECT_EQ(ads->Count(AdFormat::interstitial, true), 1);

    ads->Fire(shown, AdEvent::closed);
    EXPECT_TRUE(ads->Find(shown)->destroyed);
    const AdId next = LiveInterstitial();
    ASSERT_NE(next, shown);
    EXPECT_EQ(Loads(next), 1);
    EXPECT_TRUE(controller->interstitialAutoShow) << "the last request waiting is the one made";
    ads->Fire(next, AdEvent::closed);  // a close with nothing waiting asks for nothing
    EXPECT_EQ(ads->Count(AdFormat::interstitial, true), 2);
}

// All four kinds are requested first so that each has an id to fire at. LastLine gives the newest
// line, so a handler that logged anything after its own line would fail its row.
TEST_F(AdsTest, EveryHandlerWritesItsOwnLine) {
    controller->RequestBanner();
    controller->RequestInterstitial(false);
    controller->RequestNativeExpressAdView(UIRect{});
    // No callback is given, yet loaded, failed and rewarded events are fired at this video below,
    // so the controller has to cope with an empty one.
    controller->RequestRewardBasedVideo(false, nullptr);
    const AdId banner = controller->bannerView, interstitial = controller->interstitial,
               native = controller->nativeExpressAdView, video = controller->rewardBasedVideo;
    EXPECT_EQ(ads->Find(banner)->position, AdPosition::top);
    struct Case {
        AdId ad;
        AdEvent event;
        const char* line;
    };
    // The rows are a list, not a real course of events: interstitial closed follows a failed load,
    // and rewarded follows closed. The handlers must therefore log whatever state the controller
    // is in.
    const Case cases[] = {
        {banner, AdEvent::loaded, "Banner: Đã load xong"},
        {banner, AdEvent::failedToLoad, "Banner: Lỗi khi load"},
        {banner, AdEvent::opening, "Banner: Đã hiển thị"},
        {banner, AdEvent::closed, "Banner: Đã đóng"},
        {banner, AdEvent::leftApplication, "Banner: Rời khỏi ứng dụng"},
        {interstitial, AdEvent::loaded, "Interstitial: Đã load xong"},
        {interstitial, AdEvent::failedToLoad, "Interstitial: Load lỗi"},
        {interstitial, AdEvent::opening, "Interstitial: Đã show"},
        {interstitial, AdEvent::closed, "Interstitial: Đã đóng"},
        {interstitial, AdEvent::leftApplication, "Interstitial: Rời khỏi ứng dụng"},
        {native, AdEvent::loaded, "Native express: Đã load xong"},
        {native, AdEvent::failedToLoad, "Native express: Load lỗi"},
        {native, AdEvent::opening, "Native express: Đã show"},
        {native, AdEvent::closed, "Native express: Đã đóng"},
        {native, AdEvent::leftApplication, "Native express: Rời khỏi ứng dụng"},
        {video, AdEvent::loaded, "Reward Based Video: Đã load xong"},
        {video, AdEvent::failedToLoad, "Reward Based Video: Load lỗi"},
        {video, AdEvent::opening, "Reward Based Video: Đã mở"},
        {video, AdEvent::started, "Reward Based Video: Đã bắt đầu chạy"},
        {video, AdEvent::closed, "Reward Based Video: Đã đóng"},
        {video, AdEvent::rewarded, "Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng"},
        {video, AdEvent::leftApplication, "Reward Based Video: Rời khỏi ứng dụng"},
    };
    for (const Case& c : cases) {
        ads->Fire(c.ad, c.event);
        EXPECT_EQ(Log::LastLine(), c.line) << AdEventName(c.event);
    }
}

// Settings are applied value by value: one of the wrong type is logged and skipped, and the rest
// still take effect. False tells the caller that something was refused, not that nothing changed.
TEST_F(AdsTest, AdvertUnitsComeFromTheSettingsAndBadSettingsKeepThem) {
    EXPECT_EQ(controller->bannerAndroid, "tb-house/banner/android");
    EXPECT_EQ(controller->nativeIOS, "tb-house/native/ios");
    // The test measures growth from here: one error for the numeric rewardAndroid and one for an
    // array in place of the object.
    const int errors = Log::ErrorCount();
    EXPECT_FALSE(controller->ApplySettings(Json::parse(R"({"ADSController": {"rewardAndroid": 7,
                                                          "interstitialAndroid": "other"}})"),
                                           "test"));
    EXPECT_EQ(controller->rewardAndroid, "tb-house/rewarded/android");
    EXPECT_EQ(controller->interstitialAndroid, "other") << "the good values of the file still apply";
    EXPECT_FALSE(controller->ApplySettings(Json::array(), "test"));
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
}

class AdsWithoutSettings : public AdsTest {
protected:
    // The base constructor loads the scene and runs the first frame, so the missing file has
    // already been met when a test body starts. The controller must still start, with the unit its
    // scene data gave it.
    AdsWithoutSettings()
        : AdsTest(R"({"type": "ADSController", "settingsFile": "settings/NoSuchAds.json",
                      "rewardAndroid": "from-scene"})") {}
};

TEST_F(AdsWithoutSettings, AMissingSettingsFileKeepsTheSceneUnits) {
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->rewardAndroid, "from-scene");
    EXPECT_EQ(controller->bannerAndroid, "");
}

}  // namespace
}  // namespace tb::testing
