#pragma once
// The advertising service: banners, interstitials, native ads and the one rewarded video. Callers
// create an ad, subscribe to its events, load it and show it; the service decides what an advert
// is and how it is drawn.
//
// Events are handed to the listeners only by Pump, which the game calls once a frame on the main
// thread, in the order the service posted them; a service whose provider reports on another
// thread posts from there and the listeners still run on the main thread.
//
// One service serves the process (Current); the local house adverts unless another is installed.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tb {

enum class AdEvent { loaded, failedToLoad, opening, started, closed, rewarded, leftApplication };
enum class AdFormat { banner, interstitial, nativeExpress, rewardedVideo };
enum class AdPosition { top, bottom };

struct AdSize {
    int width = 320;  // reference pixels
    int height = 50;
    bool fullWidth = false;  // as wide as the screen, the height chosen by the service
    static AdSize FullWidthBanner() { return {0, 50, true}; }
};

struct AdRequest {
    std::vector<std::string> keywords;
};

using AdId = int;  // 0 is no ad
using AdListener = std::function<void(AdEvent)>;
// What an advert the player opened offers inside the game ("shop"): house adverts point there
// instead of leaving the application.
using AdOfferHandler = std::function<void(const std::string& offer)>;

const char* AdEventName(AdEvent event);

class AdsService {
public:
    virtual ~AdsService() = default;

    virtual AdId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual AdId CreateInterstitial(const std::string& unitId) = 0;
    virtual AdId CreateNativeExpress(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // The one rewarded-video object, the same for every call; it takes its unit at each load.
    virtual AdId RewardedVideo() = 0;
    virtual void Load(AdId ad, const AdRequest& request, const std::string& unitId = {}) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    virtual void Show(AdId ad) = 0;
    virtual void Hide(AdId ad) = 0;
    // Removes the ad and whatever it shows; its pending events are dropped.
    virtual void Destroy(AdId ad) = 0;

    // One listener per ad; an empty one unsubscribes.
    void Subscribe(AdId ad, AdListener listener);
    // Who hears the offers of adverts the player opened; an empty one stops listening.
    void SetOfferHandler(AdOfferHandler handler);
    // The height, in reference pixels, of the strip a banner on the screen takes at the bottom:
    // the interface lays out above it. 0 while none shows.
    virtual float BottomStrip() const { return 0; }
    // Advances the service's own clock by `realSeconds`, then delivers every pending event.
    void Pump(float realSeconds);
    size_t pendingEvents() const;

    static AdsService& Current();
    // Replaces the process's service (tests install their double); null puts back the local one.
    static void Install(std::unique_ptr<AdsService> service);
    static bool Installed();

protected:
    // Safe from any thread.
    void Post(AdId ad, AdEvent event);
    void PostOffer(std::string offer);
    void Forget(AdId ad);
    virtual void Advance(float /*realSeconds*/) {}

private:
    mutable std::mutex mutex_;
    std::deque<std::pair<AdId, AdEvent>> pending_;
    std::map<AdId, AdListener> listeners_;
    std::deque<std::string> offers_;
    AdOfferHandler offerHandler_;
};

}  // namespace tb
