#pragma once
// An ads service that does nothing by itself: it writes down every call, and the ads' events
// happen only when the owner fires them, one by one, as a provider would send them. For tests
// and scripted runs that must decide when an advert loads, fails, opens, pays or closes.

#include <string>
#include <vector>

#include "platform/ads/AdsService.h"

namespace tb {

class ManualAdsService : public AdsService {
public:
    struct Ad {
        AdId id = 0;
        AdFormat format = AdFormat::banner;
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::bottom;
        bool loaded = false;
        bool shown = false;
        bool destroyed = false;
        int loads = 0;
    };

    AdId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    AdId CreateInterstitial(const std::string& unitId) override;
    AdId CreateNativeExpress(const std::string& unitId, AdSize size, AdPosition position) override;
    AdId RewardedVideo() override;
    void Load(AdId ad, const AdRequest& request, const std::string& unitId = {}) override;
    bool IsLoaded(AdId ad) const override;
    void Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Destroy(AdId ad) override;

    // Delivers one event now. loaded makes the ad loaded; failedToLoad and closed make it not.
    void Fire(AdId ad, AdEvent event);

    // Every call in order, as "CreateBanner unit-b bottom", "Load 2 unit-r", "Show 2", "Destroy 1".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const Ad* Find(AdId ad) const;
    // The newest ad of a format that is not destroyed, or null.
    const Ad* Newest(AdFormat format) const;
    int Count(AdFormat format, bool includeDestroyed = false) const;

private:
    Ad* Get(AdId ad);
    static Ad Describe(AdFormat format, const std::string& unitId, AdSize size = {},
                       AdPosition position = AdPosition::bottom);
    AdId Add(Ad ad);

    std::vector<Ad> ads_;
    std::vector<std::string> calls_;
    AdId rewardedVideo_ = 0;
};

}  // namespace tb
