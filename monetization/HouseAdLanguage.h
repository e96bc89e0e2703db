#pragma once
// The house adverts in the player's language: when a copy of an advert comes to the screen, its
// labels and the count-down lines of its HouseAdView take the texts of these keys in the current
// language, and take them again when the language changes while it shows (a banner stays on the
// screen through the settings).

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace tb {

class HouseAdLanguage final : public Component {
public:
    std::vector<Handle<Text>> labels;
    std::vector<std::string> keys;  // one a label
    // Keys of the view's lines ("" keeps the template's); in the count-down texts "#" stands for
    // the seconds left.
    std::string keyCloseIn, keyCloseNow, keyRewardIn, keyRewardEarned, keyCloseEarly, keyCloseDone;

    int appliedLanguage = -1;

    void Apply();
    void Awake() override { Apply(); }
    void Update() override;

    static void Describe(TypeDescriber<HouseAdLanguage>& d);
};

}  // namespace tb
