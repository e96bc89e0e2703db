#pragma once
// The ads service of this game: house adverts drawn by the game itself from templates, so a build
// needs no outside provider. A load takes `loadSeconds` of real time (time-scale 0 does not stop
// it) and fails for an empty unit or a missing template, as a provider refuses an unknown unit.
//
//   banner, native  shown by the service itself once loaded, unless hidden
//   interstitial    full screen; its close button appears after `interstitialCloseAfter` seconds
//   rewarded video  full screen with a count-down of `rewardedSeconds`; it reports rewarded only
//                   when the count-down reaches its end, and closing it earlier pays nothing
//
// Events come in the order a provider gives them: loaded or failedToLoad; then opening, started
// (videos), rewarded (videos watched to the end) and closed.

#include <map>
#include <string>

#include "platform/ads/AdsService.h"
#include "platform/core/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace tb {

class HouseAdView;

struct LocalAdsOptions {
    float loadSeconds = 0.5f;
    float interstitialCloseAfter = 3;
    float rewardedSeconds = 10;
    std::string bannerTemplate = "ads/HouseBanner";
    std::string nativeTemplate = "ads/HouseNative";
    std::string interstitialTemplate = "ads/HouseInterstitial";
    std::string rewardedTemplate = "ads/HouseRewardedVideo";

    // Keys absent from `settings` keep their defaults; a wrong type is logged and skipped.
    static LocalAdsOptions FromJson(const Json& settings, const std::string& where);
};

class LocalAdsService : public AdsService {
public:
    explicit LocalAdsService(LocalAdsOptions options = {}) : options_(std::move(options)) {}
    ~LocalAdsService() override;

    void Configure(LocalAdsOptions options) { options_ = std::move(options); }
    const LocalAdsOptions& options() const { return options_; }

    AdId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    AdId CreateInterstitial(const std::string& unitId) override;
    AdId CreateNativeExpress(const std::string& unitId, AdSize size, AdPosition position) override;
    AdId RewardedVideo() override;
    void Load(AdId ad, const AdRequest& request, const std::string& unitId = {}) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Destroy(AdId ad) override;
    float BottomStrip() const override;

    // The copy on the screen for an ad, or null; for tests and the state dump.
    GameObject* ViewOf(AdId ad) const;
    // What the close button does; tests press it through here.
    void CloseAd(AdId ad);
    // What the advert's own button does: its offer goes to the game.
    void OpenAd(AdId ad);

protected:
    void Advance(float realSeconds) override;

private:
    enum class Phase { created, loading, loaded, showing };
    struct Ad {
        AdFormat format = AdFormat::banner;
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::bottom;
        Phase phase = Phase::created;
        float timer = 0;  // loading: time left; showing: time shown
        bool hidden = false;
        bool rewarded = false;
        Handle<GameObject> view;
    };

    static Ad Describe(AdFormat format, const std::string& unitId, AdSize size = {},
                       AdPosition position = AdPosition::bottom);
    AdId Add(Ad ad);
    const std::string& TemplateFor(AdFormat format) const;
    void Display(AdId id, Ad& ad);
    void RemoveView(Ad& ad);
    void Tick(Ad& ad);

    LocalAdsOptions options_;
    std::map<AdId, Ad> ads_;
    AdId next_ = 1;
    AdId rewardedVideo_ = 0;
};

}  // namespace tb
