/*
 * Runs house adverts through a small state machine: Load starts a countdown, Advance turns it into
 * loaded, Display puts a copy of the template on the screen, and CloseAd returns a full-screen
 * advert to created. Banners and native adverts go from loading straight to the screen and stay in
 * the loaded phase, so only the full-screen formats use showing. An advert has a single timer,
 * which runs down while loading and up while showing. Button callbacks hold the advert's id rather
 * than a pointer, so a press after Destroy finds nothing.
 */
#include "platform/ads/LocalAdsService.h"

#include <algorithm>

#include "platform/ads/HouseAdView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace tb {

namespace {

template <class T>
void ReadOption(const Json& settings, const char* key, T& out, const std::string& where) {
    if (!settings.contains(key)) return;
    try {
        // The conversion throws before the assignment, so a wrong type leaves the default in `out`
        // untouched.
        out = settings.at(key).get<T>();
    } catch (const std::exception&) {
        Log::Error(where + ": \"" + key + "\" has the wrong type; it keeps its default");
    }
}

}  // namespace

LocalAdsOptions LocalAdsOptions::FromJson(const Json& settings, const std::string& where) {
    LocalAdsOptions o;
    if (!settings.is_object()) {
        // Null settings give the defaults silently; any other non-object gives them with an error
        // in the log. Returning here also keeps ReadOption from looking for keys in something that
        // has none.
        if (!settings.is_null())
            Log::Error(where + ": the house adverts' settings are not an object; defaults used");
        return o;
    }
    ReadOption(settings, "loadSeconds", o.loadSeconds, where);
    ReadOption(settings, "interstitialCloseAfter", o.interstitialCloseAfter, where);
    ReadOption(settings, "rewardedSeconds", o.rewardedSeconds, where);
    ReadOption(settings, "bannerTemplate", o.bannerTemplate, where);
    ReadOption(settings, "nativeTemplate", o.nativeTemplate, where);
    ReadOption(settings, "interstitialTemplate", o.interstitialTemplate, where);
    ReadOption(settings, "rewardedTemplate", o.rewardedTemplate, where);
    return o;
}

LocalAdsService::~LocalAdsService() {
    // The callbacks in the views capture `this`, so they have to be cleared before the service
    // goes.
    for (auto& [id, ad] : ads_) RemoveView(ad);
}

LocalAdsService::Ad LocalAdsService::Describe(AdFormat format, const std::string& unitId, AdSize size,
                                              AdPosition position) {
    Ad ad;
    ad.format = format;
    ad.unitId = unitId;
    ad.size = size;
    ad.position = position;
    return ad;
}

AdId LocalAdsService::Add(Ad ad) {
    // Ids count up from 1 and are not reused, so a late callback for a destroyed advert cannot
    // reach a newer one.
    const AdId id = next_++;
    ads_.emplace(id, std::move(ad));
    return id;
}

AdId LocalAdsService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    return Add(Describe(AdFormat::banner, unitId, size, position));
}

AdId LocalAdsService::CreateInterstitial(const std::string& unitId) {
    return Add(Describe(AdFormat::interstitial, unitId));
}

AdId LocalAdsService::CreateNativeExpress(const std::string& unitId, AdSize size, AdPosition position) {
    return Add(Describe(AdFormat::nativeExpress, unitId, size, position));
}

AdId LocalAdsService::RewardedVideo() {
    // rewardedVideo_ starts as 0, an id that Add does not hand out, so the first call creates the
    // advert. Later calls return the same id until it is destroyed, after which a new one is made.
    if (!ads_.contains(rewardedVideo_)) rewardedVideo_ = Add(Describe(AdFormat::rewardedVideo, {}));
    return rewardedVideo_;
}

const std::string& LocalAdsService::TemplateFor(AdFormat format) const {
    switch (format) {
        case AdFormat::banner:
            return options_.bannerTemplate;
        case AdFormat::nativeExpress:
            return options_.nativeTemplate;
        case AdFormat::interstitial:
            return options_.interstitialTemplate;
        // Leaves the switch for the last return, which gives the function a value on every path.
        case AdFormat::rewardedVideo:
            break;
    }
    return options_.rewardedTemplate;
}

void LocalAdsService::Load(AdId id, const AdRequest&, const std::string& unitId) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.phase == Phase::showing) return;  // a provider refuses to reload what is on the screen
    // The rewarded advert is created without a unit, so each load names it; the other formats keep
    // the unit from their creation and ignore `unitId`.
    if (ad.format == AdFormat::rewardedVideo) ad.unitId = unitId;
    // The order matters: the engine is asked for the template only after HasCurrent has said there
    // is one.
    const bool known =
        !ad.unitId.empty() && Engine::HasCurrent() && Engine::Current().Template(TemplateFor(ad.format));
    if (!known) {
        Log::Warning("Local ads: no house advert for unit \"" + ad.unitId + "\"");
        ad.phase = Phase::created;
        Post(id, AdEvent::failedToLoad);
        return;
    }
    ad.phase = Phase::loading;
    ad.timer = options_.loadSeconds;
}

bool LocalAdsService::IsLoaded(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.phase == Phase::loaded;
}

void LocalAdsService::Show(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    // Cleared even when there is no view yet, because Display reads it when a banner's load ends.
    ad.hidden = false;
    if (ad.format == AdFormat::banner || ad.format == AdFormat::nativeExpress) {
        if (GameObject* view = ad.view.Get()) view->SetActive(true);
        return;
    }
    // Full-screen adverts open from loaded only: a call before the load ends, or a second one
    // while showing, does nothing.
    if (ad.phase != Phase::loaded) return;
    Display(id, ad);
}

void LocalAdsService::Hide(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    it->second.hidden = true;
    if (GameObject* view = it->second.view.Get()) view->SetActive(false);
}

void LocalAdsService::Destroy(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    // The view goes first, since its handle lives in the entry that erase destroys.
    RemoveView(it->second);
    ads_.erase(it);
    Forget(id);
}

GameObject* LocalAdsService::ViewOf(AdId id) const {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : it->second.view.Get();
}

void LocalAdsService::RemoveView(Ad& ad) {
    GameObject* view = ad.view.Get();
    // Cleared at once, so that ViewOf and BottomStrip stop seeing the view before the object
    // itself is gone.
    ad.view = nullptr;
    if (!view) return;
    // A press in the frame it takes to go must not reach an ad that is gone.
    if (HouseAdView* house = view->GetComponent<HouseAdView>()) {
        house->onClose = nullptr;
        house->onOpen = nullptr;
    }
    // The service's destructor comes here too, and there may be no current engine by then.
    if (Engine::HasCurrent()) Engine::Current().Destroy(view);
}

void LocalAdsService::Display(AdId id, Ad& ad) {
    GameObject* original =
        Engine::HasCurrent() ? Engine::Current().Template(TemplateFor(ad.format)) : nullptr;
    GameObject* view = original ? Engine::Current().Instantiate(*original) : nullptr;
    if (!view) {
        // The template went away after the load: the advert cannot be drawn, so it never opened.
        Log::Error("Local ads: the house advert " + TemplateFor(ad.format) + " cannot be drawn");
        ad.phase = Phase::created;
        return;
    }
    ad.view = view;
    ad.timer = 0;
    ad.rewarded = false;
    HouseAdView* house = view->GetComponent<HouseAdView>();
    if (house) {
        house->onClose = [this, id] { CloseAd(id); };
        house->onOpen = [this, id] { OpenAd(id); };
    }
    if (ad.format == AdFormat::banner || ad.format == AdFormat::nativeExpress) {
        ad.phase = Phase::loaded;
        GameObject* frame = house && house->frame ? house->frame.Get() : nullptr;
        if (RectTransform* rect = frame ? frame->GetComponent<RectTransform>() : nullptr) {
            // Anchors and pivot share this y, so the frame sits against its edge: 1 for the top, 0
            // for the bottom. A 320 by 50 banner at the bottom gets both anchors at (0.5, 0) and a
            // sizeDelta of (320, 50); a full-width one gets anchors at x 0 and 1 and a sizeDelta
            // of (0, 50).
            const float y = ad.position == AdPosition::top ? 1.0f : 0.0f;
            rect->anchorMin = {ad.size.fullWidth ? 0.0f : 0.5f, y};
            rect->anchorMax = {ad.size.fullWidth ? 1.0f : 0.5f, y};
            rect->pivot = {0.5f, y};
            rect->anchoredPosition = {0, 0};
            rect->sizeDelta = {ad.size.fullWidth ? 0.0f : static_cast<float>(ad.size.width),
                               static_cast<float>(ad.size.height)};
        }
        // Honours a Hide that came before the load had finished.
        view->SetActive(!ad.hidden);
        return;
    }
    ad.phase = Phase::showing;
    // Fills in the view with the timer at 0, so it need not wait for the next Advance with the
    // template's own texts and button state.
    Tick(ad);
    Post(id, AdEvent::opening);
    if (ad.format == AdFormat::rewardedVideo) Post(id, AdEvent::started);
}

void LocalAdsService::Tick(Ad& ad) {
    HouseAdView* house = ad.view ? ad.view->GetComponent<HouseAdView>() : nullptr;
    if (!house) return;
    if (ad.format == AdFormat::interstitial) {
        // The timer counts up here, so the wait is the difference: 3 seconds less 1.2 already
        // shown leaves 1.8.
        house->ShowInterstitialWait(options_.interstitialCloseAfter - ad.timer);
    } else {
        house->ShowVideoLeft(options_.rewardedSeconds - ad.timer, options_.rewardedSeconds);
    }
}

void LocalAdsService::CloseAd(AdId id) {
    auto it = ads_.find(id);
    // A second press finds the phase back at created and is ignored, so closed is posted once per
    // showing.
    if (it == ads_.end() || it->second.phase != Phase::showing) return;
    Ad& ad = it->second;
    // The button is hidden for this long as well, but CloseAd can also be called directly. A video
    // has no such limit.
    if (ad.format == AdFormat::interstitial && ad.timer < options_.interstitialCloseAfter) return;
    // This clears an onClose that may be running right now; HouseAdView::Close calls a copy, so
    // the call survives it.
    RemoveView(ad);
    ad.phase = Phase::created;  // shown once; the next one needs a new load
    Post(id, AdEvent::closed);
}

void LocalAdsService::OpenAd(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    const HouseAdView* house = it->second.view ? it->second.view->GetComponent<HouseAdView>() : nullptr;
    // Posting the offer changes neither phase nor view, so the advert stays up until it is closed.
    if (house && !house->offer.empty()) PostOffer(house->offer);
}

float LocalAdsService::BottomStrip() const {
    float strip = 0;
    for (const auto& [id, ad] : ads_) {
        if (ad.format != AdFormat::banner && ad.format != AdFormat::nativeExpress) continue;
        const GameObject* view = ad.view.Get();
        if (ad.position != AdPosition::bottom || !view || !view->activeSelf()) continue;
        // The tallest view counts, not the sum: heights of 50 and 90 give 90.
        strip = std::max(strip, static_cast<float>(ad.size.height));
    }
    return strip;
}

void LocalAdsService::Advance(float realSeconds) {
    for (auto& [id, ad] : ads_) {
        switch (ad.phase) {
            case Phase::loading:
                // With the default of 0.5 and frames of 0.2 seconds the timer goes 0.3, 0.1, -0.1,
                // so the third step finishes the load.
                ad.timer -= realSeconds;
                if (ad.timer > 0) break;
                ad.phase = Phase::loaded;
                Post(id, AdEvent::loaded);
                // Banners show themselves once they have something to show.
                if (ad.format == AdFormat::banner || ad.format == AdFormat::nativeExpress) Display(id, ad);
                break;
            case Phase::showing:
                // Checked before the timer moves, so an advert that has lost its view is not
                // rewarded in the same step.
                if (!ad.view) {
                    // Its scene went away under it: to the game that is the advert closing.
                    ad.phase = Phase::created;
                    Post(id, AdEvent::closed);
                    break;
                }
                ad.timer += realSeconds;
                // The flag makes the reward come once, although the timer stays past the limit
                // until the player closes the video.
                if (ad.format == AdFormat::rewardedVideo && !ad.rewarded &&
                    ad.timer >= options_.rewardedSeconds) {
                    ad.rewarded = true;
                    Post(id, AdEvent::rewarded);
                }
                Tick(ad);
                break;
            case Phase::created:
            case Phase::loaded:
                break;
        }
    }
}

}  // namespace tb
