/*
 * Lays the coin row one coin at a time from the physics step while a flight flag is set, and plays
 * effects from small pools. FixedUpdate waits for the newest coin to scroll closer, places a free
 * one at the far end and counts it; the count decides when power-ups join and when the row changes
 * lane. An inactive object counts as free, so placing one takes it and hiding it gives it back.
 * The end of a flight switches everything off, which makes the next flight start from an inactive
 * newest coin.
 */
#include "run/HighItemsController.h"

#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/PlayParticle.h"
#include "run/ItemInformation.h"
#include "run/TerrainController.h"
#include "state/Modules.h"
#include "state/TypeItems.h"

namespace tb {
namespace {

bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

// The chunk laid last is at the back of the list because the track appends. On null, Place leaves
// the object under the parent it already has.
GameObject* LastChunkOnScreen() {
    if (!Engine::HasCurrent()) return nullptr;
    const GameObject* camera = Engine::Current().FindWithTag("MainCamera");
    const TerrainController* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!track || track->listShowTerrain.empty()) return nullptr;
    return track->listShowTerrain.back().Get();
}

void Rearm(GameObject& object) {
    if (auto* item = object.GetComponent<ItemInformation>()) item->CallStart();
}

}  // namespace

// The world position is set after parenting, so the chunk's own offset does not matter. Rearm
// comes last because CallStart judges the placement by the object's z.
void HighItemsController::Place(GameObject& object, float x) {
    object.SetActive(true);
    if (GameObject* chunk = LastChunkOnScreen()) object.SetParent(chunk, true);
    object.transform().SetPosition(Vec3{x, heighItems, farMaxItems});
    Rearm(object);
}

// With a range of 15 to 30 the length is 15 to 29; an empty range gives its lower bound. The count
// starts at 1, so a length of 15 means fourteen more coins before the lane changes.
void HighItemsController::NewStretch() {
    const int low = RoundToInt(rangeChange.x);
    const int high = RoundToInt(rangeChange.y);
    totalCoinLane = high > low ? Random::Range(low, high) : low;
    runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // The lock makes the clean-up run once after a flight instead of on every step on the
        // ground.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    GameObject* newest = listCoins[static_cast<size_t>(oldIndexCoins)].Get();
    if (!newest) return;
    if (!newest->activeSelf()) {
        // The first step of a flight, or the newest coin was taken: start again at the head.
        Place(*newest, 5.0f * indexLane);
        NewStretch();
        return;
    }
    // With farMaxItems 50 and distance 5, the next coin waits until the newest is at z 45 or
    // nearer, so gaps are never shorter than distance.
    if (newest->transform().position().z > farMaxItems - distance) return;
    int freeIndex = -1;
    for (size_t i = 0; i < listCoins.size(); ++i) {
        if (listCoins[i] && !listCoins[i]->activeSelf()) {
            freeIndex = static_cast<int>(i);
            break;
        }
    }
    if (freeIndex < 0) return;
    float x = 5.0f * indexLane;
    // The first coin after a lane change bridges the gap: from lane 0 to 1 it gets x 2.5, from
    // lane -1 back to 0 it gets -2.5.
    if (oldLane != indexLane) {
        x = 2.5f * (indexLane != 0 ? indexLane : oldLane);  // halfway between the two lanes
        oldLane = indexLane;
    }
    Place(*listCoins[static_cast<size_t>(freeIndex)], x);
    oldIndexCoins = freeIndex;
    runCoinLane += 1;
    // Met at most once per stretch, as the count rises by one: a lower bound of 15 gives 7.5,
    // rounded to 8. At 5 percent the rolls 0 to 4 pass; a trampoline jump passes regardless.
    if (runCoinLane == RoundToInt(rangeChange.x * 0.5)) {
        if (Random::Range(0, 100) < percentItems || Modules::useJumper) PlaceItems();
    }
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        // A side lane leads back to the middle and the middle to a random side, so the row never
        // crosses two lanes at once, which one halfway coin could not bridge.
        indexLane = indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? -1 : 1);
        NewStretch();
    }
}

void HighItemsController::PlaceItems() {
    const bool trampoline = Modules::useJumper;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < listItems.size(); ++i) {
        const GameObject* item = listItems[i].Get();
        if (!item || item->activeSelf()) continue;
        const auto* info = item->GetComponent<ItemInformation>();
        const bool vehicle =
            info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike);
        // Only a trampoline jump may hand out another vehicle.
        if (!trampoline && vehicle) continue;
        candidates.push_back(i);
    }
    const int count = trampoline ? 2 : (Random::Range(0, 2) == 0 ? 1 : 2);
    std::vector<int> lanes;
    // Items go where the coins are not: with coins in lane -1, a pair takes 0 and 1, a single item
    // takes 0. A pair with fewer than two candidates is dropped, not reduced to one.
    if (count == 2) {
        if (candidates.size() < 2) return;
        if (indexLane == -1) {
            lanes = {0, 1};
        } else if (indexLane == 1) {
            lanes = {0, -1};
        } else {
            lanes = {-1, 1};
        }
    } else {
        if (candidates.empty()) return;
        lanes = {indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? 1 : -1)};
    }
    for (int lane : lanes) {
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
        GameObject* item = listItems[candidates[pick]].Get();
        // Removing the pick keeps the second draw from choosing the same item.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        Place(*item, 5.0f * lane);
    }
}

void HighItemsController::ResetAllItems() {
    for (const auto& c : listCoins) {
        if (c) c->SetActive(false);
    }
    for (const auto& i : listItems) {
        if (i) i->SetActive(false);
    }
}

// The first idle system is hung on the coin so that it travels along. If all are playing, this
// coin gets no effect.
void HighItemsController::PlayEffectCoin(GameObject* parent) {
    if (!parent) return;
    for (const auto& handle : listParCoins) {
        GameObject* effect = handle.Get();
        ParticleSystem* p = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
        if (!p || p->isPlaying()) continue;
        effect->SetParent(parent, false);
        effect->transform().SetLocalPosition(Vec3{});
        p->Play();
        return;
    }
}

namespace {

// The effect keeps its own parent and only gets a world position, so hiding the collected object
// does not hide the effect with it.
void PlayFromPool(const std::vector<Handle<GameObject>>& pool, Vec3 position, bool isCoins) {
    for (const auto& handle : pool) {
        GameObject* effect = handle.Get();
        PlayParticle* p = effect ? effect->GetComponent<PlayParticle>() : nullptr;
        if (!p || p->IsPlay()) continue;
        effect->transform().SetPosition(position);
        p->Play(isCoins);
        return;
    }
}

}  // namespace

void HighItemsController::PlayEffectEatCoins(Vec3 position) { PlayFromPool(listParEatCoins, position, true); }

void HighItemsController::PlayEffectEatItems(Vec3 position) {
    PlayFromPool(listParEatItems, position, false);
}

void HighItemsController::Describe(TypeDescriber<HighItemsController>& d) {
    using H = HighItemsController;
    d.Field("heighItems", &H::heighItems)
        .Field("farMaxItems", &H::farMaxItems)
        .Field("rangeChange", &H::rangeChange)
        .Field("percentItems", &H::percentItems)
        .Field("listCoins", &H::listCoins)
        .Field("listItems", &H::listItems)
        .Field("listParCoins", &H::listParCoins)
        .Field("listParEatCoins", &H::listParEatCoins)
        .Field("listParEatItems", &H::listParEatItems)
        .Field("lockAllItem", &H::lockAllItem)
        .Field("oldIndexCoins", &H::oldIndexCoins)
        .Field("runCoinLane", &H::runCoinLane)
        .Field("totalCoinLane", &H::totalCoinLane)
        .Field("indexLane", &H::indexLane)
        .Field("oldLane", &H::oldLane)
        .Field("distance", &H::distance);
    d.Operation("ResetAllItems", &H::ResetAllItems).Operation("PlayEffectCoin", &H::PlayEffectCoin);
}

TB_COMPONENT(HighItemsController)

}  // namespace tb
