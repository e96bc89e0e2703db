/*
 * Walks from the control's own object up through each parent, so one enabled CanvasGroup with
 * interactable off disables every control beneath it, however deep.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace tb {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

}  // namespace tb
