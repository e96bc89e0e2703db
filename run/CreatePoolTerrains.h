#pragma once
// The pool of track chunks. While the game loads it copies one instance per code of every track
// scene, one copy per physics step so that the loading bar keeps moving (or, in the windowed game,
// as many a frame as PoolBuilder::frameBudgetSeconds allows), and keeps them inactive
// under its own object, which lives on into the game scene. A run only moves, shows and hides them.
//
// The scenes and the chunk templates are level data: `fileScenes` names a file under assets/
// (track/Scenes.json) that lists the templates and each scene's codes:
//
//     { "templates": ["chunks/C01", ...],
//       "scenes": [ { "name": "CityStreet", "bonus": false, "codes": ["C01", "C02", ...] }, ... ] }
//
// The scene index is its place in "scenes".

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "run/ListCodeTerrain.h"
#include "run/ListUseTerrain.h"
#include "state/PoolBuilder.h"

namespace tb {

class TerrainInformation;

class CreatePoolTerrains : public Component, public PoolBuilder {
public:
    std::string fileScenes;  // level data read at wake-up; empty: the lists below as set
    std::vector<Handle<GameObject>> listTypeTerrain;  // chunk templates, each with a TerrainInformation
    std::vector<ListCodeTerrain> listSceneTerrain;    // the codes of every scene
    std::vector<ListUseTerrain> listUseTerrain;       // the built pool, parallel to listSceneTerrain
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<Handle<GameObject>> listTerrainNow;

    void Awake() override;
    void FixedUpdate() override;
    void CallStart() override;
    // The share built so far; 1 once a started pool has nothing (left) to build.
    float GetPercent() const override;

    // Reads level data in the format above; false (lists unchanged) when the file is unusable.
    bool LoadScenes(const std::string& assetPath);
    // The instances of a scene, or nullptr for an index outside the pool.
    const std::vector<Handle<GameObject>>* SceneInstances(int indexScene) const;
    int sceneCount() const { return static_cast<int>(listSceneTerrain.size()); }

    static void Describe(TypeDescriber<CreatePoolTerrains>& d);

private:
    void BuildOne();

    int64_t budgetFrame_ = -1;  // the frame whose budget is being spent
    double budgetSpent_ = 0;
};

}  // namespace tb
