/*
 * Copies the current track's position into the saved fields and then writes each of them out. The
 * track is looked for on the main camera first and then in the whole scene; without an engine, a
 * track or a non-negative index, nothing is changed or saved.
 */
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace tb {

void Modules::UpdateIndexRunTerrain() {
    if (!Engine::HasCurrent()) return;
    const Engine& engine = Engine::Current();
    const GameObject* camera = engine.FindWithTag("MainCamera");
    TerrainController* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    if (!track) track = engine.FindObjectOfType<TerrainController>();
    if (!track) {
        Log::Warning("UpdateIndexRunTerrain: there is no track; the saved track position stays");
        return;
    }
    const std::array<float, 4> point = track->GetPointRunTerrain();
    const int index = RoundToInt(point[1]);
    // Tested before the first assignment, so a negative index leaves all five fields as they were.
    if (index < 0) return;
    indexTypeTerrain = RoundToInt(point[0]);
    indexRunTerrain = index;
    pointRunTerrain = point[2];
    pointHeroTerrain = point[3];
    listCodeTerrain = track->listCodeTerrain;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

}  // namespace tb
