#pragma once
// Everything the hero collects on the track: its kind, its chance to show up when its chunk is laid
// down (with what stands in for it otherwise), its spinning model, and its life on the track. Coins
// and elevated items arrive with their children hidden and are revealed as they come within
// rangeShowCoin; anything left rangeHireBack behind the hero is hidden. Items are pooled with their
// chunks: collecting resets and hides one, it is never destroyed.
//
// A coin's visible part is its first child: while that is hidden the coin can neither be collected
// nor pulled by a magnet.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "state/TypeItems.h"

namespace tb {

class ItemInformation final : public Component {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;           // chance in percent that the item shows when its chunk is placed
    Handle<GameObject> objectOther;  // shown instead when it does not
    Handle<GameObject> pointFllow;   // a gate's point the camera follows through it
    Handle<GameObject> meshShow;     // the spinning model; for mission and letter items made at placement
    float speedRotate = 50;          // degrees per second about the model's own up axis
    bool heightItem = false;         // elevated: shown and reachable only during a flight
    std::string valueText;           // a letter item's letter
    int indexText = -1;              // and its place in the challenge word
    bool checkShowItems = false;     // the children are hidden and wait to be revealed
    bool startNow = false;           // placed and active

    // Places the item when its chunk (or an obstacle it stands in for) is laid down.
    void CallStart();
    // The item is taken or cleared: it stops, and its model's spin starts again from rest.
    void ResetItem();
    void FixedUpdate() override;

    // A coin that can be collected or pulled: it and its first child are shown.
    static bool CoinShown(const GameObject& coin);

    static void Describe(TypeDescriber<ItemInformation>& d);

private:
    void Hide();
    void ShowAlternative();
    bool PlaceGoalModel();
    void SetModel(const GameObject* model);
    void Reveal();

    // The spin of one step, kept while its angle stays the same: every coin on screen turns every
    // step, and the sine and cosine are the same each time.
    float turnAngle_ = 0;
    Quat turn_{};
};

}  // namespace tb
