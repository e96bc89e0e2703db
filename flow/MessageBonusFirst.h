#pragma once
// The first-run bonus box: the bonus was paid before it opened; closing it ends the run. Its
// captions come from the main page.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class MessageBonusFirst : public Component {
public:
    void ButtonCloseBox();

    static void Describe(TypeDescriber<MessageBonusFirst>& d);
};

}  // namespace tb
