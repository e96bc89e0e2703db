#pragma once
// The resume count-down dialog: it puts a copy of the digit effect inside itself, whose own
// animation (on real time, since the game stays frozen) counts numberBegin down to 1, then gives
// the time back and hides this dialog.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageTimeCount : public Component {
public:
    Handle<GameObject> effectTimeShow;  // the digit template; the pause dialog sets it
    Vec3 pointShow{0, -35, 0};          // where the digit sits inside the dialog
    int numberBegin = 3;
    Handle<Text> textStartIn;

    void StartCount();

    static void Describe(TypeDescriber<MessageTimeCount>& d);
};

}  // namespace tb
