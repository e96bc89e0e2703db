#include "state/GameHooks.h"
#include "state/Modules.h"

namespace tb {

void Modules::CheckShowAds() {
    const GameHooks& ads = GameHooks::Get();
    if (ads.destroyBanner) ads.destroyBanner();
    if (runTimeShowInterstitial < timeShowInterstitial - 2) {
        runTimeShowInterstitial += 1;
        return;
    }
    // Not loaded yet: nothing shows, and the count still starts again.
    if (ads.showInterstitial) ads.showInterstitial();
    runTimeShowInterstitial = 0;
}

}  // namespace tb
