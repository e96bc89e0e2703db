// The shared services of the model: the sound pool with its coin pitch rule, music, the child
// search, models attached to hero bones, renderer and layer switches, the swipe sensitivity and the
// share-video button. The timer panels, the plus-number effect and the banners are in
// ModulesPanels.cpp.

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Game time is read as a double and kept in float fields, so 10.10 − 10.00 can come out a hair
// under 0.1; pick-ups land on physics steps (0.02 s), far coarser than this.
constexpr double kTimeTolerance = 1e-4;
constexpr double kCoinInterval = 0.1;   // at most one coin sound in this time
constexpr double kCoinSeriesGap = 0.5;  // a longer pause starts the rising pitch again

bool AtLeast(double elapsed, double seconds) { return elapsed + kTimeTolerance >= seconds; }

// The first player of the pool that is free; when all are busy, the first one, whose sound is cut.
AudioSource* ChoosePlayer() {
    AudioSource* first = nullptr;
    for (const Handle<AudioSource>& handle : Modules::audioSource) {
        AudioSource* player = handle.Get();
        if (!player) continue;
        if (!player->isPlaying()) return player;
        if (!first) first = player;
    }
    return first;
}

void AdvanceCoinPitch(double now) {
    if (Modules::oldTime == 0 || AtLeast(now - Modules::oldTime, kCoinSeriesGap)) {
        Modules::pitchCoin = Modules::minPitchCoin;
    } else {
        Modules::pitchCoin += Modules::numChangePith;
        if (Modules::pitchCoin > Modules::maxPitchCoin) Modules::pitchCoin = Modules::maxPitchCoin;
    }
    Modules::oldTime = static_cast<float>(now);
}

bool Live(const GameObject* o) { return o && !o->isDestroying(); }

void ApplyRenderers(GameObject& object, const std::vector<std::string>& nameStop, bool status) {
    for (MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) renderer->SetEnabled(status);
    for (GameObject* child : object.children()) {
        if (std::find(nameStop.begin(), nameStop.end(), child->name) != nameStop.end()) continue;
        ApplyRenderers(*child, nameStop, status);
    }
}

void ApplyLayer(GameObject& object, int layer, bool includeChildren) {
    object.layer = layer;
    if (!includeChildren) return;
    for (GameObject* child : object.children()) ApplyLayer(*child, layer, true);
}

}  // namespace

void Modules::PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin) {
    if (!audio || volumeAction < 1 || !Engine::HasCurrent()) return;
    const double now = Time::time();
    if (typeCoin) {
        if (!AtLeast(now - oldTimePlayCoin, kCoinInterval)) return;
        AdvanceCoinPitch(now);
    }
    AudioSource* player = ChoosePlayer();
    if (!player) return;
    player->clip = audio;
    player->pitch = typeCoin ? pitchCoin : 1.0f;
    if (typeCoin) oldTimePlayCoin = static_cast<float>(now);
    player->Play();
}

void Modules::PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran) {
    if (!Live(tran)) return;
    AudioSource* player = tran->GetComponent<AudioSource>();
    if (!player) player = tran->AddComponent<AudioSource>();
    player->clip = audio;
    player->volume = static_cast<float>(volumeBackground);
    player->loop = true;
    player->Play();
}

GameObject* Modules::GetChildObject(const GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (GameObject* child : obj->children()) {
        // A copy already on its way out (removed earlier in this frame) is no longer there.
        if (child->isDestroying()) continue;
        if (child->name == name) return child;
        if (GameObject* found = GetChildObject(child, name)) return found;
    }
    return nullptr;
}

GameObject* Modules::SetModelUseItem(GameObject* tran, const std::string& codeBody, const GameObject* itemAdd,
                                     const std::string& nameItem, bool autoScale) {
    if (!Live(tran) || !itemAdd) return nullptr;
    const ItemAddHero* rules = itemAdd->GetComponent<ItemAddHero>();
    if (!rules) return nullptr;
    auto rule = std::find_if(rules->setupItem.begin(), rules->setupItem.end(),
                             [&](const SetupItemBody& r) { return r.codeBody == codeBody; });
    if (rule == rules->setupItem.end()) return nullptr;
    GameObject* bone = GetChildObject(tran, rule->nameBoneAdd);
    if (!bone) return nullptr;

    // The copy hangs on the bone at the rule's place; its world transform before is of no use.
    GameObject* copy = tran->engine().Instantiate(*itemAdd, bone);
    if (!copy) return nullptr;
    copy->name = nameItem;
    Transform& t = copy->transform();
    t.SetLocalPosition(rule->localPoint);
    t.SetLocalEulerAngles(rule->localAngle);
    if (autoScale) t.SetLocalScale(Vec3::Scale(t.localScale(), rule->localScale));
    return copy;
}

void Modules::RemoveModelUseItem(GameObject* tran, std::string_view nameItem) {
    if (GameObject* found = GetChildObject(tran, nameItem)) found->engine().Destroy(found);
}

GameObject* Modules::HideModelUseItem(GameObject* tran, std::string_view nameItem) {
    GameObject* found = GetChildObject(tran, nameItem);
    if (found) found->SetActive(false);
    return found;
}

void Modules::SetAllRenderer(GameObject* tran, const std::vector<std::string>& nameStop, bool status) {
    if (tran) ApplyRenderers(*tran, nameStop, status);
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
    if (!parent) return;
    const int layer = parent->engine().layers().NameToLayer(layerName);
    if (layer < 0) {
        Log::Error("SetLayer: there is no layer named '" + std::string(layerName) + "'");
        return;
    }
    ApplyLayer(*parent, layer, includeChildren);
}

void Modules::UpdateValueSensitivity() {
    // 2 × (50 − sensitivity) ÷ 10: a higher sensitivity asks for shorter swipes.
    const int offset = RoundToInt(2.0 * (50 - valueSensitivity) / 10.0);
    if (hooks().applySwipeOffset) hooks().applySwipeOffset(offset);
}

void Modules::SetStatusButShareVideo(GameObject* objButton) {
    if (!objButton) return;
    Component* status = objButton->GetComponent("ButtonStatus");
    if (!status) return;
    const bool available = hooks().videoAvailable && hooks().videoAvailable();
    status->type().Call(*status, available ? "Enable" : "Disable");
}

}  // namespace tb
