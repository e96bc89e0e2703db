/*
 * Compares the service's bottom strip with the one last applied each frame and shifts the element
 * by the difference, so its other offsets survive.
 */
#include "monetization/AdsBannerStrip.h"

#include "platform/ads/AdsService.h"
#include "platform/ui/RectTransform.h"

namespace tb {

void AdsBannerStrip::Update() {
    const float strip = AdsService::Current().BottomStrip();
    if (strip == applied) return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float rise = strip - applied;
    if (rect->anchorMax.y > rect->anchorMin.y) {
        // Stretched: the bottom edge comes up, the top stays.
        rect->sizeDelta.y -= rise;
        // With pivot 0.5 and a rise of 90, the height loses 90 and the pivot goes up 45.
        rect->anchoredPosition.y += rise * (1 - rect->pivot.y);
    } else {
        rect->anchoredPosition.y += rise;
    }
    applied = strip;
}

void AdsBannerStrip::Describe(TypeDescriber<AdsBannerStrip>& d) {
    d.Field("applied", &AdsBannerStrip::applied);
}

TB_COMPONENT(AdsBannerStrip)

}  // namespace tb
