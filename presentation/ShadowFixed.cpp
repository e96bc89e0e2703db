/*
 * Keeps one shadow object on the ground below pointRaycast, made at the first hit and reused
 * afterwards. Update passes its conditions in order: a page is shown, the bonus setup is not
 * running, the ray hits; only then is the shadow made or woken, and moved. shadowShow carries the
 * shadow from frame to frame, and RemoveShadow and SetActiveShadow work on the same handle.
 */
#include "presentation/ShadowFixed.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "state/Modules.h"

namespace tb {
namespace {
bool Shown(const Handle<GameObject>& page) { return page && page->activeInHierarchy(); }
}  // namespace

void ShadowFixed::Update() {
    const bool onHighScore = Shown(Modules::containHighScore);
    // With neither page shown the shadow is left alone, not switched off.
    if (!onHighScore && !Shown(Modules::containMainGame)) return;
    GameObject* shadow = shadowShow.Get();
    if (Modules::statusGame == StatusGame::bonusEffect) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    const GameObject* from = pointRaycast.Get();
    RaycastHit hit;
    if (!from || !Physics::RaycastAsStepped(from->transform().position(), {0, -1, 0}, kRayLength,
                                            colliderAllow.value, hit)) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    if (!shadow) {
        const GameObject* original = fakeShadow.Get();
        // The high-score page wins when both are shown. The parent is chosen only at creation, so
        // a shadow stays under its first page until it is removed and made again.
        GameObject* parent = (onHighScore ? Modules::containHighScore : Modules::containMainGame).Get();
        if (!original) return;
        shadow = engine().Instantiate(*original, hit.point, Quat{}, parent);
        shadowShow = shadow;
    } else if (!shadow->activeSelf()) {
        // This also reverses SetActiveShadow(false), which therefore lasts only until the next
        // Update that finds ground.
        shadow->SetActive(true);
    }
    shadow->transform().SetPosition(hit.point + Vec3{0, kLift, 0});
}

void ShadowFixed::RemoveShadow() {
    if (GameObject* shadow = shadowShow.Get()) engine().Destroy(shadow);
    // An empty handle is what makes the next Update that finds ground build a new shadow.
    shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* shadow = shadowShow.Get()) shadow->SetActive(value);
}

void ShadowFixed::Describe(TypeDescriber<ShadowFixed>& d) {
    d.Field("fakeShadow", &ShadowFixed::fakeShadow)
        .Field("pointRaycast", &ShadowFixed::pointRaycast)
        .Field("colliderAllow", &ShadowFixed::colliderAllow)
        .Field("shadowShow", &ShadowFixed::shadowShow);
    d.Operation("RemoveShadow", &ShadowFixed::RemoveShadow)
        .Operation("SetActiveShadow", &ShadowFixed::SetActiveShadow);
}

TB_COMPONENT(ShadowFixed)

}  // namespace tb
