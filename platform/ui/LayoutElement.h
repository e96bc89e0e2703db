#pragma once
// Sizes a layout group's child asks for, in canvas units; -1 leaves a value to the child's content
// (a Text's preferred size) or, without content, to its current size. ignoreLayout takes the child
// out of its group. preferredHeight and preferredWidth can be animated (an expanding list row).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    static void Describe(TypeDescriber<LayoutElement>& d);
};

}  // namespace tb
