/*
 * Queues advert events and offers from any thread and hands them out on the thread that calls
 * Pump. mutex_ guards the queues, the listeners and the offer handler, and is released before any
 * callback runs. The process-wide service sits in one slot, filled on first use or by Install.
 */
#include "platform/ads/AdsService.h"

#include "platform/ads/LocalAdsService.h"

namespace tb {

namespace {
std::unique_ptr<AdsService>& Slot() {
    // Built on the first call, so it does not depend on the order in which other statics are
    // initialised.
    static std::unique_ptr<AdsService> service;
    return service;
}
}  // namespace

const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::loaded:
            return "loaded";
        case AdEvent::failedToLoad:
            return "failedToLoad";
        case AdEvent::opening:
            return "opening";
        case AdEvent::started:
            return "started";
        case AdEvent::closed:
            return "closed";
        case AdEvent::rewarded:
            return "rewarded";
        case AdEvent::leftApplication:
            return "leftApplication";
    }
    return "unknown";
}

void AdsService::Subscribe(AdId ad, AdListener listener) {
    std::lock_guard lock(mutex_);
    if (listener) {
        listeners_[ad] = std::move(listener);
    } else {
        listeners_.erase(ad);
    }
}

void AdsService::SetOfferHandler(AdOfferHandler handler) {
    std::lock_guard lock(mutex_);
    offerHandler_ = std::move(handler);
}

void AdsService::PostOffer(std::string offer) {
    std::lock_guard lock(mutex_);
    offers_.push_back(std::move(offer));
}

void AdsService::Post(AdId ad, AdEvent event) {
    std::lock_guard lock(mutex_);
    pending_.emplace_back(ad, event);
}

// Listener and queued events go under one lock. Events Pump has already taken into its batch are
// stopped by its listener lookup.
void AdsService::Forget(AdId ad) {
    std::lock_guard lock(mutex_);
    listeners_.erase(ad);
    std::erase_if(pending_, [ad](const auto& e) { return e.first == ad; });
}

size_t AdsService::pendingEvents() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void AdsService::Pump(float realSeconds) {
    // Runs before the queue is taken, so events posted here go out in this same pump.
    Advance(realSeconds);
    // A listener may load, show or destroy ads, which posts more events: those wait for the next
    // pump, so one frame never loops on an ad that reloads itself.
    std::deque<std::pair<AdId, AdEvent>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (const auto& [ad, event] : batch) {
        AdListener listener;
        {
            std::lock_guard lock(mutex_);
            auto it = listeners_.find(ad);
            if (it == listeners_.end()) continue;
            // Copied so that the call can run unlocked: a listener may post or subscribe again
            // without deadlocking, and may even remove itself while running.
            listener = it->second;
        }
        listener(event);
    }
    std::deque<std::string> offers;
    AdOfferHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Taken after the listeners ran, so an offer they post is delivered in this pump. Without
        // a handler, the offers taken are dropped.
        offers.swap(offers_);
        handler = offerHandler_;
    }
    if (handler) {
        for (const std::string& offer : offers) handler(offer);
    }
}

AdsService& AdsService::Current() {
    auto& slot = Slot();
    // Also refills the slot after Install was given null.
    if (!slot) slot = std::make_unique<LocalAdsService>();
    return *slot;
}

void AdsService::Install(std::unique_ptr<AdsService> service) { Slot() = std::move(service); }

// Also true once Current has created the local service, not only after Install.
bool AdsService::Installed() { return Slot() != nullptr; }

}  // namespace tb
