/*
 * Takes the track position from the trackPosition hook into the terrain fields of Modules, then
 * saves each field. Without a hook, or when it returns false, fields and saved values stay as they
 * were.
 */
#include <array>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "state/GameHooks.h"
#include "state/Modules.h"

namespace tb {

void Modules::UpdateIndexRunTerrain() {
    if (!Engine::HasCurrent()) return;
    std::array<float, 4> point{};
    std::string codes;
    const auto& trackPosition = GameHooks::Get().trackPosition;
    if (!trackPosition || !trackPosition(point, codes)) {
        Log::Warning("UpdateIndexRunTerrain: there is no track; the saved track position stays");
        return;
    }
    const int index = RoundToInt(point[1]);
    // Checked before the first assignment, so a negative index cannot leave the fields half
    // updated.
    if (index < 0) return;
    indexTypeTerrain = RoundToInt(point[0]);
    indexRunTerrain = index;
    pointRunTerrain = point[2];
    pointHeroTerrain = point[3];
    listCodeTerrain = codes;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

}  // namespace tb
