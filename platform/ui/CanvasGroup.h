#pragma once
// Fades and locks a whole sub-tree: its alpha multiplies the colour alpha of every graphic below,
// `interactable` false makes every control below ignore presses, and `blocksRaycasts` false lets
// presses pass through every graphic below.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(TypeDescriber<CanvasGroup>& d);
};

}  // namespace tb
