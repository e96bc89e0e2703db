#pragma once
// Keeps a page above the advert banner: while a banner shows at the bottom of the screen, the
// element's bottom edge rises by the banner's strip (an element stretched top to bottom gives up
// that much height, one hung at a point moves up by it), and it goes back when the banner goes.
// So the buttons a page lays out along its bottom stay in sight and take their own presses.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class AdsBannerStrip final : public Component {
public:
    float applied = 0;  // the strip the element makes room for now, in reference pixels

    void Update() override;

    static void Describe(TypeDescriber<AdsBannerStrip>& d);
};

}  // namespace tb
