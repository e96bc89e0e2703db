#pragma once
// Clips everything below it to its own rectangle, for drawing and for presses (a scroll view's
// viewport).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class RectMask2D : public Component {
public:
    static void Describe(TypeDescriber<RectMask2D>&) {}
};

}  // namespace tb
