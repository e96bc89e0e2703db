/*
 * Turns the level data into a pool of inactive chunk copies, a little per physics step. Awake
 * reads the templates and code lists, CallStart counts the codes and raises mesStart, and
 * FixedUpdate then calls BuildOne until runTime reaches totalObject. The cursor indexI, indexJ
 * marks the next code to build. Copies gather in listTerrainNow and move to listUseTerrain when
 * their scene is complete, which is where SceneInstances finds them.
 */
#include "run/CreatePoolTerrains.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "run/TerrainInformation.h"

namespace tb {

void CreatePoolTerrains::Awake() {
    if (!fileScenes.empty()) LoadScenes(fileScenes);
}

bool CreatePoolTerrains::LoadScenes(const std::string& assetPath) {
    const std::string where = "CreatePoolTerrains: " + assetPath;
    const std::string path = engine().FindAsset(assetPath);
    std::optional<Json> data = path.empty() ? std::nullopt : ReadJsonFile(path);
    // The object check has to come first: looking up a key in a JSON list or text would fail.
    if (!data || !data->is_object() || !(*data)["templates"].is_array() || !(*data)["scenes"].is_array()) {
        Log::Error(where +
                   " is missing or has no \"templates\" and \"scenes\" lists; the track has no chunks");
        return false;
    }
    std::vector<Handle<GameObject>> templates;
    for (const Json& name : (*data)["templates"]) {
        GameObject* proto = name.is_string() ? engine().Template(name.get<std::string>()) : nullptr;
        if (!proto || !proto->GetComponent<TerrainInformation>()) {
            Log::Error(where + ": template " + name.dump() + " is missing or is not a chunk; skipped");
            continue;
        }
        templates.emplace_back(proto);
    }
    std::vector<ListCodeTerrain> scenes;
    for (const Json& scene : (*data)["scenes"]) {
        std::vector<std::string> codes;
        // An entry that is no object or has no codes yields null here and falls into the error
        // branch. The const reference keeps the temporary alive for the loop below.
        const Json& list = scene.is_object() ? scene.value("codes", Json()) : Json();
        if (!list.is_array())
            Log::Error(where + ": a scene without a \"codes\" list is left empty");
        else {
            for (const Json& code : list) {
                if (code.is_string())
                    codes.push_back(code.get<std::string>());
                else
                    Log::Error(where + ": the code " + code.dump() + " is not a text; skipped");
            }
        }
        // A faulty scene is still added, empty, because the scenes after it are addressed by their
        // index.
        scenes.emplace_back(std::move(codes));
    }
    // Both lists are replaced only now, so the early return above leaves the earlier ones
    // untouched.
    listTypeTerrain = std::move(templates);
    listSceneTerrain = std::move(scenes);
    return true;
}

void CreatePoolTerrains::CallStart() {
    indexI = 0;
    indexJ = 0;
    runTime = 0;
    totalObject = 0;
    for (const ListCodeTerrain& scene : listSceneTerrain)
        totalObject += static_cast<int>(scene.listTerrain.size());
    listTerrainNow.clear();
    mesStart = true;
}

// With 400 codes counted and 100 handled this gives 0.25. Before CallStart nothing is counted and
// the result is 0.
float CreatePoolTerrains::GetPercent() const {
    // Nothing to build counts as built, or the loading screen would wait for ever.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
    if (!mesStart || runTime >= totalObject) return;
    if (frameBudgetSeconds <= 0) {
        for (int built = 0; built < std::max(piecesPerStep, 1) && runTime < totalObject; ++built) BuildOne();
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Several physics steps can fall into one frame, so they share one budget, which is reset only
    // when the frame number changes.
    if (engine().time.frameCount != budgetFrame_) {
        budgetFrame_ = engine().time.frameCount;
        budgetSpent_ = 0;
    }
    // At least one piece is built per step even when the budget is spent, so loading always
    // advances. With a budget of 0.008 s and copies of 0.003 s, the first step builds three and a
    // second step in the same frame one more.
    do {
        const Clock::time_point started = Clock::now();
        BuildOne();
        budgetSpent_ += std::chrono::duration<double>(Clock::now() - started).count();
    } while (runTime < totalObject && budgetSpent_ < frameBudgetSeconds);
}

void CreatePoolTerrains::BuildOne() {
    // Scenes without codes have nothing to build; they still get their (empty) place in the pool.
    while (indexI < sceneCount() && indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
    if (indexI >= sceneCount()) return;
    const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
    const GameObject* proto = nullptr;
    // The first template in list order with the right code wins; templates whose handle has gone
    // empty are passed over.
    for (const Handle<GameObject>& t : listTypeTerrain) {
        const TerrainInformation* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
        if (info && info->codeTerrain == code) {
            proto = t.Get();
            break;
        }
    }
    if (proto) {
        GameObject* instance = engine().Instantiate(*proto, gameObject());
        if (TerrainInformation* info = instance->GetComponent<TerrainInformation>()) info->GetStart();
        instance->SetActive(false);
        listTerrainNow.emplace_back(instance);
    } else {
        Log::Error("CreatePoolTerrains: scene " + std::to_string(indexI) + " names the code \"" + code +
                   "\", which no chunk template has; skipped");
    }
    // A code without a template counts too, or runTime would never reach totalObject. The scene's
    // instance list is then shorter than its code list.
    ++runTime;
    ++indexJ;
    // The scene is closed together with its last code. FixedUpdate stops calling once runTime
    // reaches totalObject, so waiting for the next call would leave the last scene out of the
    // pool.
    if (indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
}

// A scene still being built is not in the pool yet and gives nullptr. The pointer may dangle once
// another scene is appended, so it should not be kept while the pool is building.
const std::vector<Handle<GameObject>>* CreatePoolTerrains::SceneInstances(int indexScene) const {
    if (indexScene < 0 || indexScene >= static_cast<int>(listUseTerrain.size())) return nullptr;
    return &listUseTerrain[static_cast<size_t>(indexScene)].listTerrain;
}

void CreatePoolTerrains::Describe(TypeDescriber<CreatePoolTerrains>& d) {
    using P = CreatePoolTerrains;
    d.Field("fileScenes", &P::fileScenes)
        .Field("listTypeTerrain", &P::listTypeTerrain)
        .Field("listSceneTerrain", &P::listSceneTerrain)
        .Field("totalObject", &P::totalObject)
        .Field("runTime", &P::runTime)
        .Field("mesStart", &P::mesStart)
        .Field("indexI", &P::indexI)
        .Field("indexJ", &P::indexJ);
    d.Operation("CallStart", &P::CallStart);
}

TB_COMPONENT(CreatePoolTerrains)

}  // namespace tb
