#pragma once
// A full-screen transition panel. With startOpen it plays its opening ("TriOpen") as it starts and
// is gone after timeRun seconds; CallClose plays its closing ("TriClose"), as the loading screen
// does before the game scene comes.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class RunEffectPanel : public Component {
public:
    bool startOpen = true;
    float timeRun = 1.1f;

    void Start() override;
    void CallClose();

    static void Describe(TypeDescriber<RunEffectPanel>& d);
};

}  // namespace tb
