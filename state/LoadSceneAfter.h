#pragma once
// Shows its scene for `delay` seconds, then loads the next one: the splash screen's way on to the
// loading screen. The splash waits for nothing (delay 0): it shows while the loading screen is
// read, and no longer.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class LoadSceneAfter : public Component {
public:
    std::string sceneName = "Loading";
    float delay = 1.5f;

    void Start() override { Invoke("LoadNow", delay); }
    void LoadNow();

    static void Describe(TypeDescriber<LoadSceneAfter>& d);
};

}  // namespace tb
