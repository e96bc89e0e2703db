#pragma once
// One track chunk, on every chunk template and on each pooled copy: its code, its length, the codes
// that may stand in for it, and the objects it shows, hides and re-arms each time the track lays it
// down. Re-arming a chunk that arrives during a run is spread over frames (handelPerTime objects a
// frame) so that no frame pays for a whole chunk.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class TerrainInformation : public Component {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5;                  // along z; the chunk's origin is its centre
    std::vector<std::string> listTerrainRan;  // codes that may replace this chunk
    int percentRan = 0;                       // chance in percent that a replacement is used
    bool supportMenu = true;                  // may stand behind the hero in the menu
    Handle<GameObject> objectTwoSide;         // side scenery, hidden at the lowest effect level
    Handle<GameObject> containDisplays;       // parents of shown and of alternative objects
    Handle<GameObject> containInsteads;
    Handle<GameObject> coinDisplays;  // parents of coin rows, shown and alternative
    Handle<GameObject> coinInsteads;
    std::vector<Handle<GameObject>> listObjectChilds;  // further objects to re-arm

    // Filled by GetStart, in the order the objects were collected.
    std::vector<Handle<GameObject>> listDisplays;
    std::vector<Handle<GameObject>> listInsteads;
    std::vector<Vec3> listOriginPointDisplays;
    std::vector<Vec3> listOriginPointInsteads;

    int runReset = 0;
    int typeReset = 0;  // 0: hiding the alternatives, 1: showing and re-arming the shown objects
    bool startReset = false;
    int handelPerTime = 10;

    // Collects the objects to show and to hide, and their authored local positions.
    void GetStart();
    // Re-arms the chunk: at once, or spread over the coming frames when handleSafe.
    void Restart(bool handleSafe);
    void Update() override;

    static void Describe(TypeDescriber<TerrainInformation>& d);

private:
    void ResetInstead(size_t index);
    void ResetDisplay(size_t index);
};

}  // namespace tb
