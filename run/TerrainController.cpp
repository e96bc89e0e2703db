// Laying chunks down, the scenes, the speed ramp and the component's wiring.

#include "run/TerrainController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "run/CreatePoolTerrains.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Gives null both for an empty handle and for an object without the component, so callers need a
// single check.
TerrainInformation* Info(const Handle<GameObject>& chunk) {
    return chunk ? chunk->GetComponent<TerrainInformation>() : nullptr;
}

// The result is never empty: "a;b" gives two codes and an empty string gives one empty code.
// PickInstance relies on this when it reads codes.front().
std::vector<std::string> SplitCodes(const std::string& joined) {
    std::vector<std::string> codes;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find(';', start);
        if (end == std::string::npos) end = joined.size();
        codes.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}

// Joining from 1 drops the code just used: "a;b;c" becomes "b;c", and a single code becomes the
// empty string, which ends the replay of a saved track.
std::string JoinCodes(const std::vector<std::string>& codes, size_t from) {
    std::string out;
    for (size_t i = from; i < codes.size(); ++i) {
        if (i > from) out += ';';
        out += codes[i];
    }
    return out;
}

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void TerrainController::Awake() {
    // Taken here rather than at start: the main page next to this component may rebuild the track
    // from its own start, which can come first.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    // Called for its side effect: it fills poolTerrains, the only place SceneInstances looks.
    Pool();
    // The dump callback holds a handle instead of the bare pointer, so a dump taken after this
    // component is gone yields an empty section.
    Handle<TerrainController> self(this);
    engine().AddDumpSection("chunks", [self] { return self ? self->DumpChunks() : EmptyChunksDump(); });
}

void TerrainController::OnDestroy() {
    // The pool outlives the game scene; its chunks must not stay on show without a track.
    HideAllShown();
}

// Looked up on first need and then cached. While the global pool does not exist yet the result is
// null and the next call tries again.
CreatePoolTerrains* TerrainController::Pool() {
    if (!poolTerrains && Modules::poolTerrains)
        poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    return poolTerrains.Get();
}

// Being const, this reads the cached pool and does not look it up, so Pool() has to have succeeded
// before. An unknown scene gives a shared empty list; it is static so that the returned reference
// stays valid.
const std::vector<Handle<GameObject>>& TerrainController::SceneInstances(int indexScene) const {
    static const std::vector<Handle<GameObject>> kNone;
    const CreatePoolTerrains* pool = poolTerrains.Get();
    const auto* scene = pool ? pool->SceneInstances(indexScene) : nullptr;
    return scene ? *scene : kNone;
}

bool TerrainController::IsNormalScene(int indexScene) const {
    return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScene) !=
           listIndexScenesNormal.end();
}

// Besides freeing the chunks for PickInstance, emptying the list makes the next chunk start at
// pointCodeTerrain instead of joining on to a previous one.
void TerrainController::HideAllShown() {
    for (const Handle<GameObject>& chunk : listShowTerrain) SetShown(chunk, false);
    listShowTerrain.clear();
}

// Takes back the extra chunk that SetBonusScene adds in each direction.
void TerrainController::RestoreShowCounts() {
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
}

// Chooses the instance for position k, which must be a valid index. Forward running may swap in a
// replacement, taken from the saved codes or from a roll against percentRan; if no free copy of it
// turns up, the scene's own chunk is used. Backward laying skips replacements.
GameObject* TerrainController::PickInstance(const std::vector<Handle<GameObject>>& scene, int k,
                                            const TerrainInformation& candidate) {
    const int n = static_cast<int>(scene.size());
    std::string replacement;
    if (runFront >= 1) {
        if (!listCodeTerrain.empty()) {
            // Rebuilding a saved track: the saved code says which replacement stood here.
            std::vector<std::string> codes = SplitCodes(listCodeTerrain);
            const auto& ran = candidate.listTerrainRan;
            // A saved code that is not among this chunk's replacements leaves the chunk itself in
            // place. The code is used up either way, which keeps the saved list in step with the
            // chunks laid.
            if (std::find(ran.begin(), ran.end(), codes.front()) != ran.end()) replacement = codes.front();
            listCodeTerrain = JoinCodes(codes, 1);
        } else if (Random::Range(0, 100) < candidate.percentRan && !candidate.listTerrainRan.empty()) {
            replacement = candidate.listTerrainRan[static_cast<size_t>(
                Random::Range(0, static_cast<int>(candidate.listTerrainRan.size())))];
        }
    }
    auto freeWithCode = [&](int i, const std::string& code) -> GameObject* {
        GameObject* o = scene[static_cast<size_t>(i)].Get();
        const TerrainInformation* info = Info(o);
        return info && !o->activeSelf() && info->codeTerrain == code ? o : nullptr;
    };
    if (!replacement.empty()) {
        // The chunks from k on are about to be laid in their own right, so the search leaves them
        // out: with k 3 and five chunks in front, it tries 0 to 2 and then 8 onwards.
        for (int i = 0; i < k; ++i) {
            if (GameObject* o = freeWithCode(i, replacement)) return o;
        }
        for (int i = k + maxShowTerrainFront; i < n; ++i) {
            if (GameObject* o = freeWithCode(i, replacement)) return o;
        }
    }
    GameObject* chosen = scene[static_cast<size_t>(k)].Get();
    if (chosen && !chosen->activeSelf()) return chosen;
    // A scene shorter than the screen comes back to a chunk that is still on screen: another free
    // copy of the same code stands in, or nothing is added until one is recycled.
    for (int i = 0; i < n; ++i) {
        if (GameObject* o = freeWithCode(i, candidate.codeTerrain)) return o;
    }
    return nullptr;
}

// Lays one chunk at the open end of the track and moves runCodeTerrain on by one in the running
// direction. The index may be left one past either end; the next call resolves that by turning the
// bonus road, wrapping round or stopping.
void TerrainController::AddNewTerrain(bool handleSafe) {
    const std::vector<Handle<GameObject>>& scene = SceneInstances(indexScenesNow);
    const int n = static_cast<int>(scene.size());
    if (n == 0) {
        Log::Error("TerrainController: scene " + std::to_string(indexScenesNow) +
                   " has no chunks; nothing to lay down");
        return;
    }
    if (runCodeTerrain < 0) {
        // The backward bonus scene has laid down its first code: from here it runs forward.
        runCodeTerrain = static_cast<int>(listShowTerrain.size());
        std::reverse(listShowTerrain.begin(), listShowTerrain.end());
        // The pending speed-up is cancelled before the old speed returns, or it would still add to
        // it.
        CancelInvoke("UpdateSpeedBack");
        Modules::speedGame = oldSpeedGame;
        Modules::startBonusRoad = true;
        // The direction must change before the nested call, which then lays the first forward
        // chunk. That call cannot come back here, since the index is no longer negative.
        runFront = 1;
        AddNewTerrain(handleSafe);
        Modules::ShowMessageBonusRoad(2);
        return;
    }
    if (runCodeTerrain >= n) {
        if (Modules::useBonus) return;  // the bonus road ends where its codes end
        runCodeTerrain = 0;
    }
    // During the guide only the opening codes repeat: with maxShowTerrainFront 5, code 4 is
    // followed by code 0.
    if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

    const int k = runCodeTerrain;
    const TerrainInformation* candidate = Info(scene[static_cast<size_t>(k)]);
    if (!candidate) return;
    GameObject* chunk = PickInstance(scene, k, *candidate);
    // The index stays where it is, so the next call tries the same code again.
    if (!chunk) {
        Log::Warning("TerrainController: scene " + std::to_string(indexScenesNow) +
                     " has too few chunks to fill the screen; waiting for one to come free");
        return;
    }
    TerrainInformation* info = chunk->GetComponent<TerrainInformation>();
    float z = pointCodeTerrain;
    if (const TerrainInformation* last = listShowTerrain.empty() ? nullptr : Info(listShowTerrain.back())) {
        const float front = static_cast<float>(runFront);
        // Positions are chunk centres, so half of each length lies between them. After a chunk of
        // length 40 at z 100, one of length 60 goes to 150 when running forward and to 50 when
        // running backward. The length is that of the chosen chunk, which may be a replacement.
        z = listShowTerrain.back()->transform().position().z + front * 0.5f * last->lengthTerrain +
            front * 0.5f * info->lengthTerrain;
    }
    chunk->transform().SetPosition({0, 0, z});
    chunk->SetActive(true);
    info->Restart(handleSafe);
    listShowTerrain.emplace_back(chunk);
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

// Rebuilds the track from the position saved in Modules and starts the speed ramp afresh. Both
// timers are cancelled first, because a ramp left over from the last run would go on beside the
// new one. Clearing oldIndexScenesNow drops any pending return from a bonus scene.
void TerrainController::ResetTerrain() {
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    SetShown(Modules::panelFakeCity, true);
    RestoreShowCounts();
    // Has to come before SceneInstances below, which would otherwise find no chunks and reject a
    // good saved position.
    Pool();
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    // The saved position comes from the preference store: one that does not fit the level data
    // (edited, or saved by another version) starts the first normal scene from its beginning.
    const int sceneSize = static_cast<int>(SceneInstances(indexScenesNow).size());
    if (sceneSize == 0 || runCodeTerrain < 0 || runCodeTerrain >= sceneSize ||
        !std::isfinite(pointCodeTerrain)) {
        Log::Error("TerrainController: the saved track position (scene " + std::to_string(indexScenesNow) +
                   ", code " + std::to_string(runCodeTerrain) +
                   ") does not fit the track; the first scene starts instead");
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }
    runFront = 1;
    HideAllShown();
    // Only the first chunk, the one at pointCodeTerrain, is restarted with handleSafe false.
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i > 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Changes the scene during a run. A scene remembered by SetBonusScene comes first, whatever
// indexScene says; otherwise an index from 0 up names the scene, and a negative one draws a normal
// scene at random.
void TerrainController::SetNewScene(int indexScene) {
    SetShown(Modules::panelFakeCity, true);
    RestoreShowCounts();
    runFront = 1;
    HideAllShown();
    const int sceneCount = Pool() ? Pool()->sceneCount() : 0;
    if (oldIndexScenesNow != -1) {
        indexScenesNow = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    } else if (indexScene >= 0) {
        if (indexScene < sceneCount)
            indexScenesNow = indexScene;
        else
            Log::Error("TerrainController: there is no scene " + std::to_string(indexScene) +
                       "; the scene stays");
    } else {
        // Another normal scene than the current one; with a single normal scene it stays.
        std::vector<int> others;
        for (int i : listIndexScenesNormal) {
            if (i != indexScenesNow) others.push_back(i);
        }
        if (!others.empty())
            indexScenesNow = others[static_cast<size_t>(Random::Range(0, static_cast<int>(others.size())))];
    }
    pointCodeTerrain = 0;
    // Saved codes belong to the track being left; from here on replacements are rolled.
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

// Starts a bonus road that is laid backward from its last code while the speed begins at zero.
// AddNewTerrain turns it forward and restores the speed once code 0 has been laid. SetNewScene
// later goes back to the scene remembered here.
void TerrainController::SetBonusScene() {
    if (listIndexScenesBonus.empty()) {
        Log::Error("TerrainController: there is no bonus scene; the track stays as it is");
        return;
    }
    SetShown(Modules::panelFakeCity, false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // Saved before the speed is zeroed; AddNewTerrain puts it back at the turn.
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0;
    runFront = -1;
    HideAllShown();
    oldIndexScenesNow = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
        Random::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    pointCodeTerrain = 0;
    runCodeTerrain = static_cast<int>(SceneInstances(indexScenesNow).size()) - 1;
    listCodeTerrain.clear();
    // Scheduled first: a bonus scene short enough to turn forward while it is being laid down
    // cancels the speed-up there, which it could not do were the speed-up scheduled afterwards.
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
}

// Reschedules itself, and outside play it only waits. The speed may pass the limit for one
// interval: with a limit of 20 and a step of 0.5 it goes from 20 to 20.5, and the next call sets
// it back to 20 and ends the ramp.
void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;  // the ramp is over for this run
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Starting from 0, thirteen calls reach 9.75 and the fourteenth reaches 10.5, which ends the chain
// 3.25 seconds after the first call.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10) Invoke("UpdateSpeedBack", 0.25f);
}

void TerrainController::Describe(TypeDescriber<TerrainController>& d) {
    using T = TerrainController;
    d.Field("indexScenesNow", &T::indexScenesNow)
        .Field("listIndexScenesNormal", &T::listIndexScenesNormal)
        .Field("listIndexScenesBonus", &T::listIndexScenesBonus)
        .Field("maxShowTerrainFront", &T::maxShowTerrainFront)
        .Field("maxShowTerrainBack", &T::maxShowTerrainBack)
        .Field("originMaxShowFront", &T::originMaxShowFront)
        .Field("originMaxShowBack", &T::originMaxShowBack)
        .Field("runFront", &T::runFront)
        .Field("listShowTerrain", &T::listShowTerrain)
        .Field("runCodeTerrain", &T::runCodeTerrain)
        .Field("pointCodeTerrain", &T::pointCodeTerrain)
        .Field("listCodeTerrain", &T::listCodeTerrain)
        .Field("numEditSpeed", &T::numEditSpeed)
        .Field("pointBySpeed", &T::pointBySpeed)
        .Field("timeChangeSpeed", &T::timeChangeSpeed)
        .Field("stepSpeedMove", &T::stepSpeedMove)
        .Field("destanShowMore", &T::destanShowMore)
        .Field("effectAvatar", &T::effectAvatar)
        .Field("containEffectAvatar", &T::containEffectAvatar)
        .Field("poolTerrains", &T::poolTerrains)
        .Field("oldSpeedGame", &T::oldSpeedGame)
        .Field("oldIndexScenesNow", &T::oldIndexScenesNow)
        .Field("pointFirst", &T::pointFirst)
        .Field("distanEffect", &T::distanEffect)
        .Field("speedEffect", &T::speedEffect)
        .Field("oldTimeEffect", &T::oldTimeEffect)
        .Field("oldTimeLoad", &T::oldTimeLoad);
    // The two speed operations carry the same names as the strings given to Invoke and
    // CancelInvoke above, so a rename has to cover both.
    d.Operation("ResetTerrain", &T::ResetTerrain)
        .Operation("SetNewScene", &T::SetNewScene)
        .Operation("SetBonusScene", &T::SetBonusScene)
        .Operation("UpdateSpeedMap", &T::UpdateSpeedMap)
        .Operation("UpdateSpeedBack", &T::UpdateSpeedBack);
}

TB_COMPONENT(TerrainController)

}  // namespace tb
