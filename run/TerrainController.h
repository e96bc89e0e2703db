#pragma once
// The track: the chunks on screen, which it lays down from the current scene's codes (with their
// replacements), moves towards the hero after every frame's other updates, and recycles once they
// are behind. The same component counts the run's score from the distance covered, writes the score
// text, advances the score-to-beat panel, ramps the run speed up, pushes the track back after a
// crash, switches between normal scenes and drives the bonus scene backward and then forward, and
// records where the track stood so that the menu can show the same place.
//
// It sits on the main camera of the game scene, next to the main page.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

namespace tb {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController final : public Component {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    int runFront = 1;                                 // 1 forward, -1 backward
    std::vector<Handle<GameObject>> listShowTerrain;  // on screen, in the order they were added
    int runCodeTerrain = 0;       // position in the scene's codes of the next chunk to add
    float pointCodeTerrain = 0;   // z of the first chunk placed after a rebuild
    std::string listCodeTerrain;  // ";"-joined codes still to rebuild, front first
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1;
    float timeChangeSpeed = 3;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15;
    Handle<GameObject> effectAvatar;  // the passed-friend effect, with "Avatar" and "TextHighScore"
    Handle<GameObject> containEffectAvatar;
    Handle<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect = 3;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0;
    float oldTimeLoad = 0;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ResetTerrain();
    void SetNewScene(int indexScene);
    void SetBonusScene();
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void AddNewTerrain(bool handleSafe);
    // (scene, code position of the first chunk, z of the first chunk, ground height under the hero).
    std::array<float, 4> GetPointRunTerrain();
    void CreateEffectAvatar(const Sprite& image, const std::string& name);

    // The chunks of the current scene's pool, empty when there are none.
    const std::vector<Handle<GameObject>>& SceneInstances(int indexScene) const;
    // The "chunks" section of the state dump, and the same keys when there is no track.
    Json DumpChunks() const;
    static Json EmptyChunksDump();

    static void Describe(TypeDescriber<TerrainController>& d);

private:
    CreatePoolTerrains* Pool();
    void HideAllShown();
    void RestoreShowCounts();
    bool IsNormalScene(int indexScene) const;
    GameObject* PickInstance(const std::vector<Handle<GameObject>>& scene, int k,
                             const TerrainInformation& candidate);
    std::string JoinShownCodes() const;
    void PushBack();
    void Scroll(float d);
    void UpdateScore(float d);
    void UpdateHighScore();
    void PassFriend();
    void LoadAvatar(const std::string& url);
};

}  // namespace tb
