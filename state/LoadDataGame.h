#pragma once
// The first thing the loading scene does: counts the launch, stamps the first one, and loads every
// saved value into the model. It sits on the scene's first object, so it wakes before any other
// component reads a persisted value.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class LoadDataGame : public Component {
public:
    // The object with the resource lists and the opponent-list loader; it lives until the game
    // closes.
    Handle<GameObject> listResources;

    void Awake() override;

    static constexpr int kMaxLaunches = 1000;
    static void Describe(TypeDescriber<LoadDataGame>& d);
};

}  // namespace tb
