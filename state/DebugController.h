#pragma once
// An optional on-screen read-out of the frame rate, one line a second, keeping its last 30 lines.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class DebugController : public Component {
public:
    Handle<Text> textDebug;
    bool checkFPS = true;

    void Start() override;
    void ShowFPS();
    void ClearText();

    static constexpr size_t kMaxLines = 30;
    static void Describe(TypeDescriber<DebugController>& d);
};

}  // namespace tb
