#pragma once
// What a house advert shows: the root of its template, which the local ads service copies onto
// the screen. The texts are the template's, so each advert reads as it is written there; "{0}"
// in a text stands for the seconds still to wait.
//
// A banner takes the presses that land on it, so nothing of the game under it reacts; its button
// opens what it offers (`offer`, "shop" for the mystery boxes) through the ads service.
//
// An interstitial keeps its close button hidden until it may be closed; a rewarded video keeps
// it visible all along, since closing early is the player's choice (and forfeits the reward).

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

class HouseAdView : public Component {
public:
    HouseAdView();
    ~HouseAdView() override;

    // The views of this engine on active objects, as a search of its hierarchy finds them but
    // without the walk: the game asks every frame whether an advert covers the screen.
    static std::vector<HouseAdView*> OnScreen(const Engine& engine);
    // A full-screen advert (an interstitial or a rewarded video: the views with a close button) is
    // up. It is left by its own close button only: the back key does nothing to what is under it.
    static bool FullScreenShown(const Engine& engine);

    Handle<GameObject> frame;     // placed at the top or bottom for banners and native ads
    Handle<Text> countdown;       // the line that counts down
    Handle<Image> progress;       // filled as a video plays
    Handle<RectTransform> mover;  // crosses the picture from moverFrom to moverTo as it plays
    float moverFrom = 0;
    float moverTo = 0;
    Handle<GameObject> closeButton;
    Handle<Text> closeLabel;
    std::string textCloseIn = "{0}";
    std::string textCloseNow;
    std::string textRewardIn = "{0}";
    std::string textRewardEarned;
    std::string textCloseEarly;  // on the close button while the video still runs
    std::string textCloseDone;   // on the close button once it has run to its end
    std::string offer;           // what opening the advert leads to in the game

    // Set by the service that made the copy; the close button's press reaches it through Close.
    std::function<void()> onClose;
    std::function<void()> onOpen;

    void ShowInterstitialWait(float secondsLeft);
    void ShowVideoLeft(float secondsLeft, float totalSeconds);
    void Close();
    void Open();

    static std::string Format(const std::string& text, float secondsLeft);
    static void Describe(TypeDescriber<HouseAdView>& d);
};

}  // namespace tb
