/*
 * Cycles a mesh through its light materials with a timer that re-arms itself. Start schedules the
 * first UpdateNewLight; each call shows the next light, updates the two flags and schedules its
 * successor after a newly drawn delay. The flags alone hold the place in the cycle.
 */
#include "presentation/ChangeLightFence.h"

#include "platform/render/MeshRenderer.h"
#include "presentation/EffectRandom.h"

namespace tb {

void ChangeLightFence::Start() {
    // Sets the state without showing a material, so the mesh keeps its authored look until the
    // first change, which is to green.
    lightRedNow = true;
    renderer_ = GetComponent<MeshRenderer>();
    Invoke("UpdateNewLight", EffectRandom::Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const MaterialRef& light) {
    if (renderer_ && light) renderer_->material = light;
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = false;
        // Re-arms the yellow step: left set from the previous round, it would send green straight
        // back to red.
        lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        Show(lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    Invoke("UpdateNewLight", EffectRandom::Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Describe(TypeDescriber<ChangeLightFence>& d) {
    d.Field("lightRed", &ChangeLightFence::lightRed)
        .Field("lightGreen", &ChangeLightFence::lightGreen)
        .Field("lightYellow", &ChangeLightFence::lightYellow)
        .Field("timeChange", &ChangeLightFence::timeChange)
        .Field("lightRedNow", &ChangeLightFence::lightRedNow)
        .Field("lightYellowNow", &ChangeLightFence::lightYellowNow);
    d.Operation("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
}

TB_COMPONENT(ChangeLightFence)

}  // namespace tb
