/*
 * Runs the loading screen as a chain of timed calls: CallStart, CallRun, CheckProgress, NextScene.
 * CheckProgress schedules itself again until the builder reports 1 or more, then schedules
 * NextScene instead. The strings given to Invoke are the names registered in Describe, so keep the
 * two in step when renaming.
 */
#include "state/LoadController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "state/PoolBuilder.h"

namespace tb {

// Searches the components on each call and returns the first PoolBuilder, or a type derived from
// it; null stands for both an empty handle and an object without a builder.
PoolBuilder* LoadController::Builder() const {
    if (!poolTerrains) return nullptr;
    for (const auto& c : poolTerrains->components()) {
        if (auto* builder = dynamic_cast<PoolBuilder*>(c.get())) return builder;
    }
    return nullptr;
}

void LoadController::CallStart() {
    // The model receives both pools before the builder is started, which happens only after the
    // wait below.
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", kWaitBeforeBuilding);
}

void LoadController::CallRun() {
    if (PoolBuilder* builder = Builder()) {
        builder->CallStart();
    } else {
        Log::Info("LoadController: no pool builder on poolTerrains; there is nothing to build");
    }
    // Scheduled in both cases, so a scene without a builder still moves on.
    Invoke("CheckProgress", kCheckInterval);
}

void LoadController::CheckProgress() {
    // Without a builder there is nothing left to wait for.
    const PoolBuilder* builder = Builder();
    const float progress = builder ? builder->GetPercent() : 1.0f;
    // Only the bar uses the clamped value: a red channel going from 1 to 0 shows 0.75 at progress
    // 0.25, and a progress of 1.2 draws a full bar.
    const float blend = std::clamp(progress, 0.0f, 1.0f);
    if (Image* bar = imgProgress.Get()) {
        bar->fillAmount = blend;
        bar->color = {colorStart.r + (colorEnd.r - colorStart.r) * blend,
                      colorStart.g + (colorEnd.g - colorStart.g) * blend,
                      colorStart.b + (colorEnd.b - colorStart.b) * blend,
                      colorStart.a + (colorEnd.a - colorStart.a) * blend};
    }
    if (progress >= 1.0f) {
        if (GameObject* panel = effectPanel.Get()) {
            panel->SetActive(true);
            if (Component* effect = panel->GetComponent("RunEffectPanel"))
                effect->type().Call(*effect, "CallClose");
        }
        Invoke("NextScene", kWaitAfterPanel);
    } else {
        Invoke("CheckProgress", kCheckInterval);
    }
}

void LoadController::NextScene() {
    // Drops the calls still waiting on this component before the scene change begins.
    CancelInvoke();
    engine().LoadSceneAsync(nameSceneLoad);
}

void LoadController::Describe(TypeDescriber<LoadController>& d) {
    using L = LoadController;
    d.Field("nameSceneLoad", &L::nameSceneLoad)
        .Field("poolTerrains", &L::poolTerrains)
        .Field("poolOthers", &L::poolOthers)
        .Field("imgProgress", &L::imgProgress)
        .Field("colorStart", &L::colorStart)
        .Field("colorEnd", &L::colorEnd)
        .Field("effectPanel", &L::effectPanel);
    d.Operation("CallStart", &L::CallStart)
        .Operation("CallRun", &L::CallRun)
        .Operation("CheckProgress", &L::CheckProgress)
        .Operation("NextScene", &L::NextScene);
}

TB_COMPONENT(LoadController)

}  // namespace tb
