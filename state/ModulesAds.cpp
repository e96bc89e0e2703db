#include "monetization/ADSController.h"
#include "state/Modules.h"

namespace tb {

void Modules::CheckShowAds() {
    ADSController* ads = ADSController::Instance;
    if (ads) ads->DestroyBanner();
    if (runTimeShowInterstitial < timeShowInterstitial - 2) {
        runTimeShowInterstitial += 1;
        return;
    }
    // Not loaded yet: nothing shows, and the count still starts again.
    if (ads) ads->ShowInterstitial();
    runTimeShowInterstitial = 0;
}

}  // namespace tb
