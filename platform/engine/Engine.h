#pragma once
// The engine: it owns every scene object, runs the frame loop and keeps the clocks, the delayed
// calls, the routines, the scenes and the templates. One instance serves the desktop game, the
// headless runner and the tests; the most recently created one is Engine::Current().
//
// Frame order (docs/architecture.md):
//   fixed steps (each: FixedUpdate, physics, contact hooks) -> input -> Update
//   -> delayed calls and routines -> LateUpdate -> end-of-frame destroys and scene change -> render

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Json.h"
#include "platform/engine/EngineSystem.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/Time.h"

namespace tb {

struct SceneData;

struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;  // 0.9 once the data is read, 1 once the scene is in place
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

struct ScreenState {
    int width = 480;
    int height = 800;
};

class Engine {
public:
    // assetsRoot: the folder holding scenes/, templates/ and the other data.
    explicit Engine(std::string assetsRoot);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the code running now. With none alive, the broken rule is reported and an
    // inert stand-in that never runs a frame is returned; code that may run without an engine asks
    // HasCurrent() first.
    static Engine& Current();
    static bool HasCurrent();
    // Game code runs on the thread that created the engine; the object, scene, routine and
    // delayed-call calls refuse (and report) any other.
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // One frame of the loop, `realDelta` seconds after the previous one. Never from inside a
    // frame: a call from a hook or a system is reported and does nothing.
    void Frame(float realDelta);

    TimeState time;
    ScreenState screen;
    InputState& input() { return input_; }
    LayerTable& layers() { return layers_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    const std::string& assetsRoot() const { return assetsRoot_; }
    // Assets generated at build time live in another folder; lookups try every root in order.
    void AddAssetRoot(std::string root) { extraAssetRoots_.push_back(std::move(root)); }
    // The full path of an asset ("audio/button.wav"), or empty when no root has it.
    std::string FindAsset(const std::string& relativePath) const;

    // Systems.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systemsByType_[typeid(T)] = raw;
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies an object and its descendants with their components' field values. References that
    // point inside the copied hierarchy are remapped to the copies; the copy is named
    // "<name>(Clone)". The copy wakes at once when it is active.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object reads as destroying until then.
    void Destroy(GameObject* object);
    void Destroy(GameObject* object, float delaySeconds);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Finds an active object by path from a root ("Canvas/Menu"), or by a bare name at any depth
    // ("TextGuide"); includeInactive searches inactive objects too.
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_) {
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Scenes. A change happens at the end of the current frame; the surviving roots live on and
    // every other object of the old scene is destroyed.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Loads a scene at once, outside the frame loop (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // The first scene change of the frame loop that failed (its file unreadable or its data bad),
    // empty while none has. The game cannot go on from a half-built scene or a loading screen
    // waiting for a scene that will never come, so the executable stops on it.
    const std::string& sceneFailure() const { return sceneFailure_; }
    // Builds objects from scene data already in memory, as a scene file would.
    bool LoadSceneFromJson(const std::string& name, const Json& data);

    // Templates, read from assets/templates/<name>.json on first use and kept for the process.
    GameObject* Template(const std::string& name);
    // Registers a template built in memory (tests and generators).
    GameObject* AddTemplate(const std::string& name, const Json& data);

    // Routines (through Component::StartRoutine).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // A click on the button named `name`, from the automation script; the interface layer
    // installs the handler. Returns false when nothing was clicked.
    std::function<bool(const std::string& name)> clickHandler;
    // Extra sections of the state dump, keyed by their name.
    void AddDumpSection(const std::string& name, std::function<Json()> writer);
    const std::vector<std::pair<std::string, std::function<Json()>>>& dumpSections() const {
        return dumpSections_;
    }

    // Called by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void OnComponentEnabled(Component& c, bool enabled);
    bool wakeSuspended() const { return wakeSuspended_ > 0; }

private:
    friend class SceneBuilder;
    friend class GameObject;

    struct Standalone {};
    // An engine that does not become the current one (the stand-in of Current()).
    Engine(std::string assetsRoot, Standalone);
    static Engine& StandIn();

    GameObject* NewObject(std::string name, GameObject* parent, bool isTemplate);
    GameObject* InstantiateAt(const GameObject& original, GameObject* parent, const Vec3* position,
                              const Quat* rotation);
    GameObject* CopyHierarchy(const GameObject& original, GameObject* parent, bool asTemplate,
                              ObjectRemap& remap);
    void Wake(GameObject& subtreeRoot);
    void WakeComponent(Component& c);
    void QueueStart(Component& c);
    void FlushStarts();
    void RunRoutines();
    void RunDelayedDestroys();
    void RunEndOfFrameDestroys();
    void ApplyPendingScene();
    bool SwitchScene(const std::string& name, const Json& data);
    void SweepRoutines();
    std::string ScenePath(const std::string& name) const;
    void CompactLive();
    void ReleaseObject(GameObject* object);
    template <class Fn>
    void ForEachLive(int phase, Fn&& fn);
    void RemoveLive(Component& c);
    void MayRun(Component& c);

    std::string assetsRoot_;
    std::vector<std::string> extraAssetRoots_;
    InputState input_;
    LayerTable layers_;
    DelayedCalls delayedCalls_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every object
    std::vector<GameObject*> roots_;                    // scene roots, in creation order
    // The components of each phase (fixed step, update, late update) whose type has that hook,
    // in creation order, which is the update order.
    std::vector<Component*> live_[3];
    // One byte per entry of live_: 0 once the entry was seen not to run, until its component is
    // enabled, activated or started again. Most entries belong to pooled objects lying inactive, and
    // the phases then skip them without touching them.
    std::vector<uint8_t> mayRun_[3];
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    struct TimedDestroy {
        double at;
        Handle<GameObject> object;
    };
    std::vector<TimedDestroy> timedDestroys_;
    bool liveHasHoles_ = false;
    int wakeSuspended_ = 0;

    struct RunningRoutine {
        RoutineId id;
        Handle<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RoutineId nextRoutineId_ = 1;
    RunningRoutine* resuming_ = nullptr;

    std::string sceneName_;
    std::string sceneFailure_;
    struct PendingScene {
        std::string name;
        std::shared_ptr<SceneLoadOperation> operation;
        std::shared_ptr<SceneData> data;
    };
    std::vector<PendingScene> pendingScenes_;
    std::unordered_map<std::string, GameObject*> templates_;
    std::vector<std::pair<std::string, std::function<Json()>>> dumpSections_;
    Engine* previousCurrent_ = nullptr;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool inFrame_ = false;
};

}  // namespace tb
