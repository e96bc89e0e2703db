#pragma once
// The targets of a dialog's animation events: the open animation plays the dialog sound, the close
// animation ends by hiding the dialog.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class DeactiveMessageBox : public Component {
public:
    void DeactiveBox();
    void PlayAudioShow();

    static void Describe(TypeDescriber<DeactiveMessageBox>& d);
};

}  // namespace tb
