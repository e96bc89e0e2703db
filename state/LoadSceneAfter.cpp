/*
 * Performs the change of scene that Start books by name, which is why Describe must expose LoadNow
 * as an operation.
 */
#include "state/LoadSceneAfter.h"

#include "platform/engine/Engine.h"

namespace tb {

void LoadSceneAfter::LoadNow() { engine().LoadSceneAsync(sceneName); }

void LoadSceneAfter::Describe(TypeDescriber<LoadSceneAfter>& d) {
    d.Field("sceneName", &LoadSceneAfter::sceneName).Field("delay", &LoadSceneAfter::delay);
    d.Operation("LoadNow", &LoadSceneAfter::LoadNow);
}

TB_COMPONENT(LoadSceneAfter)

}  // namespace tb
