#pragma once
// The game's one gateway to the ads service: the bottom banner from the menu to the end of a run,
// the interstitial offered at the end of runs (Modules::CheckShowAds counts them), and the
// rewarded videos that pay only when watched to the end. One sits on an object of the game scene
// and publishes itself in Instance; callers go through Instance.
//
// The advert units come from settings/Ads.json ("ADSController"), which also tunes the house
// adverts ("LocalAds"); a missing or broken file leaves the scene's values, with a log line.
// The controller pumps the service once a frame, so every handler below runs on the main thread.

#include <functional>
#include <optional>
#include <string>

#include "monetization/AdsState.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Json.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIRect.h"

namespace tb {

class ADSController : public Component {
public:
    static inline ADSController* Instance = nullptr;

    AdId bannerView = 0;
    AdId interstitial = 0;
    AdId nativeExpressAdView = 0;
    AdId rewardBasedVideo = 0;
    AdRequest adRequest;  // the shared default request, built with the controller

    std::string bannerAndroid, bannerIOS, interstitialAndroid, interstitialIOS, nativeAndroid, nativeIOS,
        rewardAndroid, rewardIOS;
    std::string settingsFile = "settings/Ads.json";

    bool interstitialAutoShow = false;
    AdsState interstitialState = AdsState::None;
    // From the show until the player closes it; a request meanwhile waits for the close, since
    // replacing the ad would take it off the screen in the very frame it appeared.
    bool interstitialOnScreen = false;
    std::optional<bool> interstitialRequestWaiting;  // its autoShow
    AdsState nativeState = AdsState::None;
    bool rewardVideoAutoShow = false;
    AdsState rewardState = AdsState::None;
    std::function<void(bool)> callBack;

    // ---- Banner
    void RequestBanners();
    void RequestBanner();  // at the top, with its handlers; no screen asks for it
    void DestroyBanner();
    void HideBanner();
    void ShowBanner();
    // ---- Interstitial
    void RequestInterstitial(bool autoShow);
    void ShowInterstitial();
    void DestroyInterstitial();
    // ---- Rewarded video
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callback);
    void ShowRewardBasedVideo();
    // ---- Native ad (no screen asks for it)
    void RequestNativeExpressAdView(const UIRect& rect);  // the rectangle is not used
    void HideNativeExpress();
    void ShowNativeExpress();
    void DestroyNativeExpress();

    // An advert the player opened leads to what it offers ("shop"), through the main page.
    void OpenOffer(const std::string& offer);

    // ---- The service's events, one handler each; each writes its line to the log
    void HandleAdLoaded();
    void HandleAdFailedToLoad();
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleNativeExpressAdLoaded();
    void HandleNativeExpresseAdFailedToLoad();
    void HandleNativeExpressAdOpened();
    void HandleNativeExpressAdClosed();
    void HandleNativeExpressAdLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoLeftApplication();

    // Reads the advert units and the house adverts' tuning; false (logged) when the file is bad.
    bool ApplySettings(const Json& settings, const std::string& where);
    Json DumpAds() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriber<ADSController>& d);

private:
    static AdsService& Service() { return AdsService::Current(); }
    void LoadSettingsFile();
    void Listen(AdId ad, AdFormat format);
    void OnAdEvent(AdFormat format, AdEvent event);
    void CallBack(bool watched);
};

}  // namespace tb
