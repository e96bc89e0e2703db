#pragma once
// The save-me offer after a fatal crash: for timeCooldown seconds of game time a ring empties
// while the player may buy a revival with keys (1, 2, 4, … keys for the revivals of one run).
// Reviving closes the offer with its animation (or gives way to the buy-keys dialog when the keys
// are too few); a press beside the offer or the ring running out ends the run (or first pays the
// first-run bonus and shows its box) and hides the offer at once.
//
// The offer answers once: after the first answer a second press of revive, or a press beside the
// offer while its close animation plays, does nothing (a second press would charge another revival
// or end the revived run).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageSaveMe : public Component {
public:
    Handle<Image> iconCooldown;  // the ring: full at the start, empty at the end
    Handle<Text> textKey;        // the price of this revival
    Handle<Text> totalTextKey;   // the keys owned
    int timeCooldown = 3;        // seconds
    bool mesShow = false;        // counting
    int totalTime = 0;           // length of the offer in physics steps
    int tunTime = 0;             // physics steps elapsed
    Handle<GameObject> butShareVideo;
    Handle<Text> textSaveMe, textButUpVideo;

    void StartShowMessage();
    void ButtonSaveMeClick();
    void PanelOutsideClick();
    // The share-video button's binding: the main page's upload with this dialog's button.
    void ButtonShareVideoClick();
    void FixedUpdate() override;

    // 2 to the power of the revivals already bought, as the offer shows it.
    static long long Price(int revivals);

    static void Describe(TypeDescriber<MessageSaveMe>& d);

private:
    void EndRun();
};

}  // namespace tb
