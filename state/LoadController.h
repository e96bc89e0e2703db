#pragma once
// The loading screen: a second after it starts it builds the track-chunk pool, filling a progress
// bar from colorStart to colorEnd as the builder reports, then closes the transition panel and
// loads the game scene. The pools live on across the change of scene.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace tb {

class PoolBuilder;

class LoadController : public Component {
public:
    std::string nameSceneLoad = "MainGame";
    Handle<GameObject> poolTerrains;  // carries the pool builder
    Handle<GameObject> poolOthers;    // the other reusable objects (item rows)
    Handle<Image> imgProgress;        // drawn by its fill amount
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 1};
    Handle<GameObject> effectPanel;  // the full-screen transition panel

    // The screen's own start begins it.
    void Start() override { CallStart(); }
    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

    static constexpr float kWaitBeforeBuilding = 1.0f;
    static constexpr float kCheckInterval = 0.02f;
    static constexpr float kWaitAfterPanel = 1.2f;
    static void Describe(TypeDescriber<LoadController>& d);

private:
    PoolBuilder* Builder() const;
};

}  // namespace tb
