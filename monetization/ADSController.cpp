/*
 * Drives four kinds of advert through one AdsService and holds each by an id, where 0 means none.
 * A request creates or reuses an ad and starts a load; the ad's events come back through the
 * subscription made in Listen, and OnAdEvent hands them to a handler that moves the format's
 * AdsState on. Interstitials and rewarded videos show themselves on loading if the request asked
 * for it. Awake reads the settings so that later requests use their units, and OnDestroy detaches
 * from the service, which lives on.
 */
#include "monetization/ADSController.h"

#include <fstream>
#include <utility>

#include "platform/ads/LocalAdsService.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace tb {

// ---- Start-up

void ADSController::Awake() {
    Instance = this;
    LoadSettingsFile();
    // Asks Instance at dump time rather than capturing this, so after OnDestroy the section gives
    // null instead of touching a dead controller.
    engine().AddDumpSection("ads", [] { return Instance ? Instance->DumpAds() : Json(nullptr); });
}

// The rewarded video is fetched from the service, not created, which is why OnDestroy only
// unsubscribes from it. RequestRewardBasedVideo calls this itself when the id is still 0.
void ADSController::Start() {
    rewardBasedVideo = Service().RewardedVideo();
    Listen(rewardBasedVideo, AdFormat::rewardedVideo);
    // This captures the bare pointer, unlike Listen with its handle, so OnDestroy has to clear the
    // handler.
    Service().SetOfferHandler([this](const std::string& offer) { OpenOffer(offer); });
}

void ADSController::OpenOffer(const std::string& offer) {
    // The main page decides whether the player may leave what is in front for the offer.
    Log::Info("Ads: the player opened an advert for \"" + offer + "\"");
    // The target is found by tag, component name and method name, so renaming one of them on the
    // page breaks the link without a compile error.
    CallByName(engine().FindWithTag("MainCamera"), "PageMainGame", "ButtonAdvertOffer", offer);
}

// Unscaled time keeps the adverts running while the game's time is slowed or stopped.
void ADSController::Update() { Service().Pump(Time::unscaledDeltaTime()); }

void ADSController::OnDestroy() {
    // The service outlives the scene: nothing of this controller may stay on the screen or
    // listen for events after it.
    AdsService& ads = Service();
    for (AdId id : {bannerView, interstitial, nativeExpressAdView}) {
        if (id) ads.Destroy(id);
    }
    if (rewardBasedVideo) ads.Subscribe(rewardBasedVideo, nullptr);
    ads.SetOfferHandler(nullptr);
    // Another controller may have put itself in Instance since; only this one's own entry is
    // cleared.
    if (Instance == this) Instance = nullptr;
}

void ADSController::LoadSettingsFile() {
    if (settingsFile.empty()) return;
    const std::string path = engine().FindAsset(settingsFile);
    if (path.empty()) {
        Log::Error("ADSController: no " + settingsFile + "; the advert units stay as the scene sets them");
        return;
    }
    std::ifstream in(path);
    // The arguments turn exceptions off and allow comments in the file. Broken text, or a file
    // that cannot be read, then comes back as a discarded value.
    Json settings = Json::parse(in, nullptr, false, true);
    if (settings.is_discarded()) {
        Log::Error("ADSController: " + settingsFile +
                   " is not valid JSON; the advert units stay as the scene sets them");
        return;
    }
    ApplySettings(settings, settingsFile);
}

// Works key by key: a bad value is logged and makes the result false, yet the other units in the
// same object are still taken. A missing section or key keeps the present values and does not
// count as an error.
bool ADSController::ApplySettings(const Json& settings, const std::string& where) {
    if (!settings.is_object()) {
        Log::Error("ADSController: " + where + " is not an object; the advert units stay");
        return false;
    }
    bool ok = true;
    if (auto it = settings.find("ADSController"); it != settings.end() && it->is_object()) {
        for (auto [key, field] : std::initializer_list<std::pair<const char*, std::string*>>{
                 {"bannerAndroid", &bannerAndroid},
                 {"bannerIOS", &bannerIOS},
                 {"interstitialAndroid", &interstitialAndroid},
                 {"interstitialIOS", &interstitialIOS},
                 {"nativeAndroid", &nativeAndroid},
                 {"nativeIOS", &nativeIOS},
                 {"rewardAndroid", &rewardAndroid},
                 {"rewardIOS", &rewardIOS}}) {
            auto v = it->find(key);
            if (v == it->end()) continue;
            if (v->is_string()) {
                *field = v->get<std::string>();
            } else {
                Log::Error("ADSController: " + where + ": \"" + key + "\" is not a text; it stays \"" +
                           *field + "\"");
                ok = false;
            }
        }
    }
    // Only the local service takes the LocalAds section; with another service the cast gives null
    // and the section is skipped.
    if (auto* local = dynamic_cast<LocalAdsService*>(&Service()); local && settings.contains("LocalAds")) {
        local->Configure(LocalAdsOptions::FromJson(settings["LocalAds"], where));
    }
    return ok;
}

// ---- Banner

void ADSController::RequestBanners() {
    // Only the newest banner is ever destroyed, so an older one would stay on the screen for good.
    if (bannerView) Service().Destroy(bannerView);
    // Takes a fresh request and does not call Listen, so the banner handlers stay quiet for this
    // one.
    bannerView = Service().CreateBanner(bannerAndroid, AdSize::FullWidthBanner(), AdPosition::bottom);
    Service().Load(bannerView, AdRequest{});
}

void ADSController::RequestBanner() {
    if (bannerView) Service().Destroy(bannerView);
    bannerView = Service().CreateBanner(bannerAndroid, AdSize::FullWidthBanner(), AdPosition::top);
    Listen(bannerView, AdFormat::banner);
    Service().Load(bannerView, adRequest);
}

void ADSController::DestroyBanner() {
    if (!bannerView) return;
    Service().Destroy(bannerView);
    bannerView = 0;
}

void ADSController::HideBanner() {
    if (bannerView) Service().Hide(bannerView);
}

void ADSController::ShowBanner() {
    if (bannerView) Service().Show(bannerView);
}

// ---- Interstitial

void ADSController::RequestInterstitial(bool autoShow) {
    if (interstitialOnScreen) {
        // A later request overwrites an earlier waiting one; HandleInterstitialClosed runs what is
        // left here.
        interstitialRequestWaiting = autoShow;
        return;
    }
    if (interstitialState == AdsState::Loaded && autoShow) {
        ShowInterstitial();
        return;
    }
    // A load under way or an ad that is ready is kept, and only the flag below changes. So a
    // request with false followed by one with true during the load makes a single ad, shown as
    // soon as it arrives.
    if (interstitialState != AdsState::Loading && (!interstitial || !Service().IsLoaded(interstitial))) {
        // The one it replaces is never shown again; destroying it keeps it from leaking.
        if (interstitial) Service().Destroy(interstitial);
        interstitial = Service().CreateInterstitial(interstitialAndroid);
        Listen(interstitial, AdFormat::interstitial);
        Service().Load(interstitial, adRequest);
        interstitialState = AdsState::Loading;
    }
    interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
    if (!interstitial || !Service().IsLoaded(interstitial)) return;
    Service().Show(interstitial);
    interstitialOnScreen = true;
    interstitialAutoShow = false;
    // A shown ad is used up: with None instead of Loaded, the next request does not try to show
    // this one again.
    interstitialState = AdsState::None;
}

void ADSController::DestroyInterstitial() {
    if (!interstitial) return;
    Service().Destroy(interstitial);
    interstitial = 0;
    interstitialOnScreen = false;
}

// ---- Rewarded video

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callback) {
    // Replaced at once, even during a load, so the result goes to the latest caller.
    callBack = std::move(callback);
    if (rewardState == AdsState::Loaded && autoShow) {
        ShowRewardBasedVideo();
        return;
    }
    if (rewardState != AdsState::Loading) {
        if (!rewardBasedVideo) Start();  // asked before the scene started
        // The unit goes in with the load, because this ad was not created with one as the others
        // were.
        Service().Load(rewardBasedVideo, adRequest, rewardAndroid);
        rewardState = AdsState::Loading;
    }
    rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
    if (!rewardBasedVideo || !Service().IsLoaded(rewardBasedVideo)) return;
    Service().Show(rewardBasedVideo);
    rewardState = AdsState::None;
    rewardVideoAutoShow = false;
}

// ---- Native ad

void ADSController::RequestNativeExpressAdView(const UIRect&) {
    // A loaded ad blocks new requests until it opens or is destroyed, since both set the state
    // back to None.
    if (nativeState == AdsState::Loading || nativeState == AdsState::Loaded) return;
    if (nativeExpressAdView) Service().Destroy(nativeExpressAdView);
    nativeExpressAdView =
        Service().CreateNativeExpress(nativeAndroid, AdSize{320, 150, false}, AdPosition::top);
    Listen(nativeExpressAdView, AdFormat::nativeExpress);
    Service().Load(nativeExpressAdView, adRequest);
    nativeState = AdsState::Loading;
}

void ADSController::HideNativeExpress() {
    if (nativeExpressAdView) Service().Hide(nativeExpressAdView);
}

void ADSController::ShowNativeExpress() {
    if (nativeExpressAdView) Service().Show(nativeExpressAdView);
}

void ADSController::DestroyNativeExpress() {
    if (!nativeExpressAdView) return;
    Service().Destroy(nativeExpressAdView);
    nativeExpressAdView = 0;
    nativeState = AdsState::None;
}

// ---- Events

void ADSController::Listen(AdId ad, AdFormat format) {
    // The service can outlive this controller; the handle then reads as empty and the event is
    // dropped. The format is captured so that one dispatcher can serve every ad.
    Handle<ADSController> self(this);
    Service().Subscribe(ad, [self, format](AdEvent e) {
        if (self) self->OnAdEvent(format, e);
    });
}

void ADSController::OnAdEvent(AdFormat format, AdEvent event) {
    using H = void (ADSController::*)();
    // One column per event. The table below fills it by position, so the order here and there must
    // agree; nullptr marks an event the format does not handle.
    struct Row {
        H loaded, failed, opened, started, closed, rewarded, left;
    };
    static const Row rows[] = {
        {&ADSController::HandleAdLoaded, &ADSController::HandleAdFailedToLoad, &ADSController::HandleAdOpened,
         nullptr, &ADSController::HandleAdClosed, nullptr, &ADSController::HandleAdLeftApplication},
        {&ADSController::HandleInterstitialLoaded, &ADSController::HandleInterstitialFailedToLoad,
         &ADSController::HandleInterstitialOpened, nullptr, &ADSController::HandleInterstitialClosed, nullptr,
         &ADSController::HandleInterstitialLeftApplication},
        {&ADSController::HandleNativeExpressAdLoaded, &ADSController::HandleNativeExpresseAdFailedToLoad,
         &ADSController::HandleNativeExpressAdOpened, nullptr, &ADSController::HandleNativeExpressAdClosed,
         nullptr, &ADSController::HandleNativeExpressAdLeftApplication},
        {&ADSController::HandleRewardBasedVideoLoaded, &ADSController::HandleRewardBasedVideoFailedToLoad,
         &ADSController::HandleRewardBasedVideoOpened, &ADSController::HandleRewardBasedVideoStarted,
         &ADSController::HandleRewardBasedVideoClosed, &ADSController::HandleRewardBasedVideoRewarded,
         &ADSController::HandleRewardBasedVideoLeftApplication},
    };
    // The format's numeric value picks the row, so the rows must stand in the order of AdFormat. A
    // format added in the middle without its row would send the later ones to the wrong handlers.
    const Row& row = rows[static_cast<size_t>(format)];
    H handler = nullptr;
    switch (event) {
        case AdEvent::loaded:
            handler = row.loaded;
            break;
        case AdEvent::failedToLoad:
            handler = row.failed;
            break;
        case AdEvent::opening:
            handler = row.opened;
            break;
        case AdEvent::started:
            handler = row.started;
            break;
        case AdEvent::closed:
            handler = row.closed;
            break;
        case AdEvent::rewarded:
            handler = row.rewarded;
            break;
        case AdEvent::leftApplication:
            handler = row.left;
            break;
    }
    if (handler) (this->*handler)();
}

// False means the video loaded or failed, true that it was watched to the end. callBack is kept
// after the call, so one request can be answered with false on loading and with true later.
void ADSController::CallBack(bool watched) {
    // The callback may ask for the next video, which replaces callBack: call a copy.
    if (auto cb = callBack) cb(watched);
}

void ADSController::HandleAdLoaded() { Log::Info("Banner: Đã load xong"); }
void ADSController::HandleAdFailedToLoad() { Log::Info("Banner: Lỗi khi load"); }
void ADSController::HandleAdOpened() { Log::Info("Banner: Đã hiển thị"); }
void ADSController::HandleAdClosed() { Log::Info("Banner: Đã đóng"); }
void ADSController::HandleAdLeftApplication() { Log::Info("Banner: Rời khỏi ứng dụng"); }

void ADSController::HandleInterstitialLoaded() {
    Log::Info("Interstitial: Đã load xong");
    interstitialState = AdsState::Loaded;
    // Comes after the state is set to Loaded, because ShowInterstitial sets it to None; the other
    // way round a shown ad would still count as loaded.
    if (interstitialAutoShow) ShowInterstitial();
}
void ADSController::HandleInterstitialFailedToLoad() {
    Log::Info("Interstitial: Load lỗi");
    interstitialState = AdsState::Error;
}
void ADSController::HandleInterstitialOpened() { Log::Info("Interstitial: Đã show"); }
void ADSController::HandleInterstitialClosed() {
    Log::Info("Interstitial: Đã đóng");
    // Cleared first, or RequestInterstitial would only put the request back to waiting.
    interstitialOnScreen = false;
    // The test asks whether a request waits, not what it holds: a waiting false still loads an ad
    // for later. The exchange empties the slot, so the request runs once.
    if (auto waiting = std::exchange(interstitialRequestWaiting, std::nullopt)) RequestInterstitial(*waiting);
}
void ADSController::HandleInterstitialLeftApplication() { Log::Info("Interstitial: Rời khỏi ứng dụng"); }

void ADSController::HandleNativeExpressAdLoaded() {
    Log::Info("Native express: Đã load xong");
    nativeState = AdsState::Loaded;
}
void ADSController::HandleNativeExpresseAdFailedToLoad() {
    Log::Info("Native express: Load lỗi");
    nativeState = AdsState::Error;
}
void ADSController::HandleNativeExpressAdOpened() {
    Log::Info("Native express: Đã show");
    nativeState = AdsState::None;
}
void ADSController::HandleNativeExpressAdClosed() { Log::Info("Native express: Đã đóng"); }
void ADSController::HandleNativeExpressAdLeftApplication() { Log::Info("Native express: Rời khỏi ứng dụng"); }

void ADSController::HandleRewardBasedVideoLoaded() {
    Log::Info("Reward Based Video: Đã load xong");
    rewardState = AdsState::Loaded;
    // The state is Loaded by now, so a callback that asks again with autoShow true gets the ready
    // video at once. Showing it clears rewardVideoAutoShow, and the next line does not show it
    // twice.
    CallBack(false);
    if (rewardVideoAutoShow) ShowRewardBasedVideo();
}
void ADSController::HandleRewardBasedVideoFailedToLoad() {
    Log::Info("Reward Based Video: Load lỗi");
    rewardState = AdsState::Error;
    CallBack(false);
}
void ADSController::HandleRewardBasedVideoOpened() { Log::Info("Reward Based Video: Đã mở"); }
void ADSController::HandleRewardBasedVideoStarted() { Log::Info("Reward Based Video: Đã bắt đầu chạy"); }
void ADSController::HandleRewardBasedVideoClosed() { Log::Info("Reward Based Video: Đã đóng"); }
void ADSController::HandleRewardBasedVideoRewarded() {
    Log::Info("Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng");
    // The only call with true. Closing the video reports nothing by itself, so a viewer who leaves
    // early brings no reward.
    CallBack(true);
}
void ADSController::HandleRewardBasedVideoLeftApplication() {
    Log::Info("Reward Based Video: Rời khỏi ứng dụng");
}

// ---- Dump and description

Json ADSController::DumpAds() const {
    auto state = [](AdsState s) { return std::string(EnumNames<AdsState>::names[static_cast<size_t>(s)]); };
    // Tells that a banner exists, not that it is loaded or visible; a hidden one still gives true.
    return Json{{"banner", bannerView != 0},
                {"interstitialState", state(interstitialState)},
                {"interstitialLoaded", interstitial != 0 && AdsService::Current().IsLoaded(interstitial)},
                {"rewardState", state(rewardState)},
                {"nativeState", state(nativeState)}};
}

void ADSController::Describe(TypeDescriber<ADSController>& d) {
    using A = ADSController;
    d.Field("bannerAndroid", &A::bannerAndroid)
        .Field("bannerIOS", &A::bannerIOS)
        .Field("interstitialAndroid", &A::interstitialAndroid)
        .Field("interstitialIOS", &A::interstitialIOS)
        .Field("nativeAndroid", &A::nativeAndroid)
        .Field("nativeIOS", &A::nativeIOS)
        .Field("rewardAndroid", &A::rewardAndroid)
        .Field("rewardIOS", &A::rewardIOS)
        .Field("settingsFile", &A::settingsFile)
        .Field("interstitialAutoShow", &A::interstitialAutoShow)
        .Field("interstitialState", &A::interstitialState)
        .Field("nativeState", &A::nativeState)
        .Field("rewardVideoAutoShow", &A::rewardVideoAutoShow)
        .Field("rewardState", &A::rewardState);
    // The requests that take a callback or a rectangle are left out; these take nothing or a
    // single bool.
    d.Operation("RequestBanners", &A::RequestBanners)
        .Operation("RequestBanner", &A::RequestBanner)
        .Operation("DestroyBanner", &A::DestroyBanner)
        .Operation("HideBanner", &A::HideBanner)
        .Operation("ShowBanner", &A::ShowBanner)
        .Operation("RequestInterstitial", &A::RequestInterstitial)
        .Operation("ShowInterstitial", &A::ShowInterstitial)
        .Operation("DestroyInterstitial", &A::DestroyInterstitial)
        .Operation("ShowRewardBasedVideo", &A::ShowRewardBasedVideo)
        .Operation("HideNativeExpress", &A::HideNativeExpress)
        .Operation("ShowNativeExpress", &A::ShowNativeExpress)
        .Operation("DestroyNativeExpress", &A::DestroyNativeExpress);
}

TB_COMPONENT(ADSController)

}  // namespace tb
