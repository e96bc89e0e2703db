#pragma once
// The single row of coins high above the track while the hero flies (trampoline, rocket, head-start
// ride), with now and then one or two power-ups beside it, and the pools of the coin and pick-up
// effects. It sits on the pool object that lives for the whole process (Modules::poolOthers);
// everything it places comes from fixed pools and scrolls away with the chunk it is attached to.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class HighItemsController : public Component {
public:
    float heighItems = 27;     // world y of the row
    float farMaxItems = 50;    // world z where each new coin or item appears
    Vec2 rangeChange{15, 30};  // length of a lane stretch in coins; the upper bound excluded
    int percentItems = 5;      // chance that a stretch carries items
    std::vector<Handle<GameObject>> listCoins;
    std::vector<Handle<GameObject>> listItems;
    std::vector<Handle<GameObject>> listParCoins;
    std::vector<Handle<GameObject>> listParEatCoins;
    std::vector<Handle<GameObject>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5;

    void FixedUpdate() override;
    void ResetAllItems();
    void PlayEffectCoin(GameObject* parent);
    void PlayEffectEatCoins(Vec3 position);
    void PlayEffectEatItems(Vec3 position);

    static void Describe(TypeDescriber<HighItemsController>& d);

private:
    void Place(GameObject& object, float x);
    void PlaceItems();
    void NewStretch();
};

}  // namespace tb
