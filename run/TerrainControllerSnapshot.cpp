// Where the track stands: the snapshot the menu rebuilds from, and the "chunks" dump section.

#include <algorithm>
#include <cmath>

#include "platform/core/Rounding.h"
#include "run/GroundProbe.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

const TerrainInformation* Info(const Handle<GameObject>& chunk) {
    return chunk ? chunk->GetComponent<TerrainInformation>() : nullptr;
}

float ZOf(const Handle<GameObject>& chunk) { return chunk ? chunk->transform().position().z : 0; }

// The ground under the run hero, or 0 while there is no hero that can tell.
float HeroGround() {
    // Searches the hero's components for the GroundProbe interface, so the concrete hero class
    // need not be known here. The first component that implements it answers.
    const GameObject* hero = Modules::mainCharacter.Get();
    if (!hero) return 0;
    for (const auto& c : hero->components()) {
        if (auto* probe = dynamic_cast<GroundProbe*>(c.get())) return probe->GetGroundNear();
    }
    return 0;
}

}  // namespace

std::string TerrainController::JoinShownCodes() const {
    std::string out;
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        if (i > 0) out += ';';
        // A chunk without information still gets its separator, so entries stay in step with the
        // chunks: "A00;;A02" has an empty middle one.
        if (const TerrainInformation* info = Info(listShowTerrain[i])) out += info->codeTerrain;
    }
    return out;
}

// Outside the normal scenes the result is all zeros. Otherwise it also rewrites listCodeTerrain,
// and the two belong together: codes to rebuild when the shown chunks can be reused, an empty
// string when only a code position is given.
std::array<float, 4> TerrainController::GetPointRunTerrain() {
    if (!IsNormalScene(indexScenesNow)) return {0, 0, 0, 0};
    const float x = static_cast<float>(indexScenesNow);
    const float w = HeroGround();
    listCodeTerrain.clear();
    const std::vector<Handle<GameObject>>& scene = SceneInstances(indexScenesNow);
    // Steps back from the next code to add by the number of chunks kept in front: 10 - 4 gives 6.
    // Below zero it wraps to the end of the scene, so 1 - 4 = -3 in a scene of 20 becomes 17;
    // during the guide it adds maxShowTerrainFront instead, giving 1.
    int y = runCodeTerrain - maxShowTerrainFront;
    if (y < 0) y += Modules::gameGuide == "YES" ? maxShowTerrainFront : static_cast<int>(scene.size());

    if (listShowTerrain.size() >= 2) {
        const TerrainInformation* first = Info(listShowTerrain[0]);
        const TerrainInformation* second = Info(listShowTerrain[1]);
        if (first && first->supportMenu) {
            listCodeTerrain = JoinShownCodes();
            // The second chunk fits if it supports the menu itself or its near edge is at least
            // destanShowMore ahead: with length 5 and margin 15, a centre at 17.5 or more. If it
            // does not fit, the codes are kept but z and ground height go back to 0.
            const bool secondFits =
                second && (second->supportMenu ||
                           ZOf(listShowTerrain[1]) >= 0.5f * second->lengthTerrain + destanShowMore);
            if (secondFits) return {x, static_cast<float>(y), ZOf(listShowTerrain[0]), w};
            return {x, static_cast<float>(y), 0, 0};
        }
        // The first chunk cannot stand in the menu, so this walks back through the scene for the
        // nearest earlier one that can. The start is capped at the last index because y may lie
        // past the end of the pool. A code position of -1 means none was found.
        for (int i = std::min(y - 1, static_cast<int>(scene.size()) - 1); i >= 0; --i) {
            const TerrainInformation* info = Info(scene[static_cast<size_t>(i)]);
            if (info && info->supportMenu) return {x, static_cast<float>(i), 0, 0};
        }
        return {x, -1, 0, 0};
    }
    float z = 0;
    // A lone chunk is kept as it is, without the supportMenu test. With no chunk at all, z stays 0
    // and no codes are stored.
    if (listShowTerrain.size() == 1) {
        z = ZOf(listShowTerrain[0]);
        listCodeTerrain = JoinShownCodes();
    }
    return {x, static_cast<float>(y), z, w};
}

Json TerrainController::DumpChunks() const {
    Json chunks = Json::array();
    for (const Handle<GameObject>& chunk : listShowTerrain) {
        const TerrainInformation* info = Info(chunk);
        chunks.push_back({{"code", info ? info->codeTerrain : std::string()}, {"z", ZOf(chunk)}});
    }
    return {{"scene", indexScenesNow},
            {"direction", runFront},
            {"nextCode", runCodeTerrain},
            {"onScreen", chunks}};
}

// The keys have to match those of DumpChunks, so that a reader of the dump meets the same shape
// with or without a track.
Json TerrainController::EmptyChunksDump() {
    return {{"scene", nullptr}, {"direction", nullptr}, {"nextCode", nullptr}, {"onScreen", Json::array()}};
}

}  // namespace tb
