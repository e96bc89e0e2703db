/*
 * Records the create, load, show, hide and destroy calls as text and keeps one entry per advert,
 * which changes only through its methods. Adverts are stored in creation order and are marked by
 * Destroy rather than removed, so an id keeps pointing at the same entry. Load only counts and
 * notes the unit; an advert becomes loaded when Fire is given that event.
 */
#include "platform/ads/ManualAdsService.h"

namespace tb {

namespace {
const char* PositionName(AdPosition p) { return p == AdPosition::top ? "top" : "bottom"; }
}  // namespace

ManualAdsService::Ad ManualAdsService::Describe(AdFormat format, const std::string& unitId, AdSize size,
                                                AdPosition position) {
    Ad ad;
    ad.format = format;
    ad.unitId = unitId;
    ad.size = size;
    ad.position = position;
    return ad;
}

AdId ManualAdsService::Add(Ad ad) {
    // The id is one more than the index, so the third advert gets 3 and sits at index 2. Erasing
    // an entry would break this.
    ad.id = static_cast<AdId>(ads_.size()) + 1;
    ads_.push_back(ad);
    return ad.id;
}

ManualAdsService::Ad* ManualAdsService::Get(AdId id) {
    // Null for zero, negative and not yet assigned ids. The pointer leads into the vector, so it
    // holds only until the next Add.
    return id >= 1 && id <= static_cast<AdId>(ads_.size()) ? &ads_[static_cast<size_t>(id - 1)] : nullptr;
}

const ManualAdsService::Ad* ManualAdsService::Find(AdId id) const {
    // Get only looks the entry up, and the result is const again on return.
    return const_cast<ManualAdsService*>(this)->Get(id);
}

AdId ManualAdsService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    calls_.push_back("CreateBanner " + unitId + " " + PositionName(position));
    return Add(Describe(AdFormat::banner, unitId, size, position));
}

AdId ManualAdsService::CreateInterstitial(const std::string& unitId) {
    calls_.push_back("CreateInterstitial " + unitId);
    return Add(Describe(AdFormat::interstitial, unitId));
}

AdId ManualAdsService::CreateNativeExpress(const std::string& unitId, AdSize size, AdPosition position) {
    calls_.push_back("CreateNativeExpress " + unitId + " " + PositionName(position));
    return Add(Describe(AdFormat::nativeExpress, unitId, size, position));
}

AdId ManualAdsService::RewardedVideo() {
    if (!rewardedVideo_) rewardedVideo_ = Add(Describe(AdFormat::rewardedVideo, {}));
    return rewardedVideo_;
}

void ManualAdsService::Load(AdId id, const AdRequest&, const std::string& unitId) {
    // Written before the lookup, so a call with an unknown id is recorded too.
    calls_.push_back("Load " + std::to_string(id) + (unitId.empty() ? "" : " " + unitId));
    if (Ad* ad = Get(id)) {
        ++ad->loads;
        // An empty unit keeps the one the advert already has.
        if (!unitId.empty()) ad->unitId = unitId;
    }
}

bool ManualAdsService::IsLoaded(AdId id) const {
    const Ad* ad = Find(id);
    return ad && !ad->destroyed && ad->loaded;
}

void ManualAdsService::Show(AdId id) {
    calls_.push_back("Show " + std::to_string(id));
    Ad* ad = Get(id);
    if (!ad || ad->destroyed) return;
    ad->shown = true;
    // Full-screen adverts are used up by showing them.
    if (ad->format == AdFormat::interstitial || ad->format == AdFormat::rewardedVideo) ad->loaded = false;
}

void ManualAdsService::Hide(AdId id) {
    calls_.push_back("Hide " + std::to_string(id));
    if (Ad* ad = Get(id)) ad->shown = false;
}

void ManualAdsService::Destroy(AdId id) {
    calls_.push_back("Destroy " + std::to_string(id));
    if (Ad* ad = Get(id)) ad->destroyed = true;
    Forget(id);
}

void ManualAdsService::Fire(AdId id, AdEvent event) {
    // The entry changes before the event goes out, so a listener that asks IsLoaded gets the new
    // state.
    if (Ad* ad = Get(id)) {
        if (event == AdEvent::loaded) ad->loaded = true;
        if (event == AdEvent::failedToLoad || event == AdEvent::closed) ad->loaded = false;
        if (event == AdEvent::closed) ad->shown = false;
    }
    Post(id, event);
    Pump(0);
}

const ManualAdsService::Ad* ManualAdsService::Newest(AdFormat format) const {
    // The list is in creation order, so walking from the back meets the newest first.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        if (it->format == format && !it->destroyed) return &*it;
    }
    return nullptr;
}

int ManualAdsService::Count(AdFormat format, bool includeDestroyed) const {
    int n = 0;
    // Adds the condition as 0 or 1: two banners, one of them destroyed, give 1, or 2 with
    // includeDestroyed.
    for (const Ad& ad : ads_) n += ad.format == format && (includeDestroyed || !ad.destroyed);
    return n;
}

}  // namespace tb
