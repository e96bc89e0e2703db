/*
 * Owns the game objects and drives their components from creation to teardown. A component that
 * becomes active gets Awake and OnEnable at once and is queued for Start; Frame flushes that queue
 * before the fixed, update and late passes, then handles destroys, scene switches and rendering.
 * Hooks can add or destroy objects in the middle of a walk, so queues are swapped out before use
 * and removed entries in the live lists are blanked until CompactLive closes the gaps. While
 * wakeSuspended_ is above zero, waking waits until a copy or a scene is filled in.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>

#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneBuilder.h"

namespace tb {

// Holds one scene file's contents, filled directly by LoadScene or through the future by
// LoadSceneAsync. An empty json once ready is set means the read failed, which ApplyPendingScene
// reports.
struct SceneData {
    std::future<std::optional<Json>> future;
    std::optional<Json> json;
    bool ready = false;
    // Waits for the read. The switch then happens at the end of the frame after the request
    // whatever the disk's or the machine's speed, so that runs repeat frame for frame.
    void Wait() {
        // get() empties the future and may be called just once, so a second Wait must find ready
        // set and leave json as it is.
        if (!ready && future.valid()) json = future.get();
        ready = true;
    }
};

namespace {
Engine* g_current = nullptr;

// Copies the collection first: hooks may add or remove objects while we walk.
std::vector<Handle<GameObject>> SubtreeHandles(GameObject& root, bool activeOnly) {
    std::vector<Handle<GameObject>> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Passing over an inactive object also passes over its children, which cannot be active
        // below it.
        if (activeOnly && !o->activeInHierarchy()) continue;
        out.emplace_back(o);
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::string DescribeForLog(const GameObject& object) { return object.Path(); }
std::string DescribeForLog(const Component& c) { return c.type().name + " on " + c.gameObject()->Path(); }

// What a call made off the main thread should do instead.
constexpr const char* kOnMainThread =
    " off the main thread, refused; hand the result to the main thread (a value the frame polls) and "
    "call it there";

// Lists the root and everything below it, parents before children. Children are pushed in reverse
// so that the first comes off the stack first: a root with A and B, where A holds C, gives root,
// A, C, B. DestroyImmediate walks this list backwards to free children before their parents.
std::vector<GameObject*> Subtree(GameObject& root) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return out;
}
}  // namespace

// Becomes the current engine and remembers the one before, so that nested engines hand the place
// back when they are destroyed in reverse order. A missing layers.json is accepted and leaves
// layers_ as constructed.
Engine::Engine(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)), previousCurrent_(g_current) {
    g_current = this;
    std::string layersPath = assetsRoot_ + "/layers.json";
    if (std::filesystem::exists(layersPath)) layers_.Load(layersPath);
}

Engine::Engine(std::string assetsRoot, Standalone) : assetsRoot_(std::move(assetsRoot)) {}

// Tears down routines, live objects, templates and then systems, so that OnDisable and OnDestroy
// hooks still find the systems in place. g_current points here meanwhile, since those hooks may
// ask for the current engine.
Engine::~Engine() {
    TB_CHECK_MSG(OnMainThread(),
                 "an Engine destroyed off the thread that created it; destroy it where it was made");
    // The teardown below goes through the calls that refuse other threads: it is this one's now.
    mainThread_ = std::this_thread::get_id();
    g_current = this;
    for (auto& r : routines_) r->stopped = true;
    routines_.clear();
    while (!roots_.empty()) DestroyImmediate(roots_.back());
    // DestroyImmediate erases from templates_, which would invalidate an iterator over the map, so
    // the pointers are copied out first.
    std::vector<GameObject*> protos;
    for (auto& [name, proto] : templates_) protos.push_back(proto);
    for (GameObject* proto : protos) DestroyImmediate(proto);  // each removes itself from templates_
    // Hooks run by the teardown can have started routines on objects that were still alive; these
    // go too before the systems do.
    routines_.clear();
    systems_.clear();
    g_current = previousCurrent_;
}

Engine& Engine::Current() {
    TB_FAIL_COND_V_MSG(!g_current, StandIn(),
                       "Engine::Current() with no engine alive; create the Engine before game code runs "
                       "(tests: a fixture that holds one), or ask Engine::HasCurrent() first");
    return *g_current;
}

Engine& Engine::StandIn() {
    // Made once and never destroyed: code that reached for a missing engine may keep what it got.
    static Engine* standIn = new Engine("", Standalone{});
    return *standIn;
}

// Looks in the main root first and then in the extra roots in order, so the first match hides
// later ones. The result is empty when no root has the file. With the error code, a lookup that
// fails counts as not found instead of throwing.
std::string Engine::FindAsset(const std::string& relativePath) const {
    std::error_code ec;
    if (std::filesystem::exists(assetsRoot_ + "/" + relativePath, ec))
        return assetsRoot_ + "/" + relativePath;
    for (const auto& root : extraAssetRoots_) {
        if (std::filesystem::exists(root + "/" + relativePath, ec)) return root + "/" + relativePath;
    }
    return {};
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame loop.

namespace {
// The values index live_, mayRun_ and a component's phaseIndex_, and the loops over phases count
// from 0 to 2, so another phase needs all of these widened.
enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2 };

bool HasPhase(const ComponentType& type, int phase) {
    return phase == kFixedUpdate ? type.hasFixedUpdate
           : phase == kUpdate    ? type.hasUpdate
                                 : type.hasLateUpdate;
}
}  // namespace

// Calls fn on the started, active components of one phase. Entries are reached by index because
// hooks can grow both vectors, and a removed component leaves a null instead of shifting the rest.
// An entry found unstarted, inactive or null loses its flag and is passed over until MayRun sets
// it again.
template <class Fn>
void Engine::ForEachLive(int phase, Fn&& fn) {
    std::vector<Component*>& list = live_[phase];
    std::vector<uint8_t>& mayRun = mayRun_[phase];
    for (size_t i = 0; i < list.size(); ++i) {
        // Most entries are pooled objects waiting off the track: their flags are passed over eight
        // at a time. Sizes are read again each time, as a hook may add components.
        for (uint64_t eight = 0; i + 8 <= mayRun.size(); i += 8) {
            // memcpy is used because i need not be a multiple of eight: after entry 3 the next
            // look covers flags 4 to 11. A non-zero byte among them ends the skip, and entry i is
            // then checked by itself.
            std::memcpy(&eight, mayRun.data() + i, sizeof eight);
            if (eight != 0) break;
        }
        // The skip can run exactly to the end, for example to 16 in a list of 16 entries.
        if (i >= list.size()) break;
        if (!mayRun[i]) continue;
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled())
            fn(*c);
        else
            mayRun[i] = 0;
    }
}

// Sets the flag in the phases that list this component. The pointer comparison is needed because
// phaseIndex_ is filled in only for phases the type has; for the others the slot can belong to a
// different component.
void Engine::MayRun(Component& c) {
    for (int phase = 0; phase < 3; ++phase) {
        const size_t i = c.phaseIndex_[phase];
        if (i < live_[phase].size() && live_[phase][i] == &c) mayRun_[phase][i] = 1;
    }
}

// Blanks the entry instead of erasing it, so that a ForEachLive in progress keeps its place and
// the other components' phaseIndex_ stay right. CompactLive closes the holes at the end of the
// frame.
void Engine::RemoveLive(Component& c) {
    for (int phase = 0; phase < 3; ++phase) {
        std::vector<Component*>& list = live_[phase];
        const size_t i = c.phaseIndex_[phase];
        if (i < list.size() && list[i] == &c) {
            list[i] = nullptr;
            mayRun_[phase][i] = 0;
            liveHasHoles_ = true;
        }
    }
}

void Engine::Frame(float realDelta) {
    TB_FAIL_COND_MSG(
        !OnMainThread(),
        "Engine::Frame off the main thread; run the frame loop on the thread that created the engine");
    TB_FAIL_COND_MSG(
        inFrame_,
        "Engine::Frame inside a frame (from a hook or a system), which does nothing; leave the loop "
        "to its caller and wait for the next frame with Invoke, a routine or NextFrame()");
    // Clears the flag however the frame is left, an exception included; if it stayed set, later
    // frames would be refused.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    // From here Current() names this engine, so with several alive the hooks find the one that
    // runs them.
    g_current = this;
    time.BeginFrame(realDelta);
    FlushStarts();

    time.fixedAccumulator += time.deltaTime;
    const double step = time.fixedDeltaTime;
    // Runs as many fixed steps as the saved-up time covers: 0.05 s with a step of 0.02 gives two
    // and leaves about 0.01 for later frames. The small tolerance lets a sum that rounding left
    // just under a step count as full, and the test on step keeps a zero step from looping
    // forever.
    while (step > 0 && time.fixedAccumulator + 1e-9 >= step) {
        time.fixedAccumulator -= step;
        time.fixedTime += step;
        time.inFixedStep = true;
        // The step before may have created or enabled components, which need their Start before
        // their first FixedUpdate.
        FlushStarts();
        ForEachLive(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : systems_) s->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
    }

    for (auto& s : systems_) s->PollInput();
    input_.BeginFrame();

    FlushStarts();
    ForEachLive(kUpdate, [](Component& c) { c.Update(); });

    delayedCalls_.Run(time.time);
    RunRoutines();
    RunDelayedDestroys();

    FlushStarts();
    ForEachLive(kLateUpdate, [](Component& c) { c.LateUpdate(); });

    // The order counts: this frame's destroys finish in the old scene before a switch, and
    // compaction follows both because both leave holes. Components the new scene wakes get Start
    // in the next frame, after this frame's Render.
    RunEndOfFrameDestroys();
    ApplyPendingScene();
    CompactLive();

    for (auto& s : systems_) s->Render();
    ++time.frameCount;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void Engine::WakeComponent(Component& c) {
    if (c.destroying_ || !c.owner_->activeInHierarchy()) return;
    // Awake runs once per component, even for a disabled one, as soon as its object is active.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component or deactivated its object, so the conditions are
    // tested again. onEnableCalled_ is set before the call so that a wake from inside OnEnable
    // does not call it twice.
    if (c.enabled_ && !c.onEnableCalled_ && !c.destroying_ && c.owner_->activeInHierarchy()) {
        c.onEnableCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

void Engine::Wake(GameObject& subtreeRoot) {
    for (const auto& h : SubtreeHandles(subtreeRoot, true)) {
        GameObject* o = h.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // The components are held by handle like the objects, since an Awake or OnEnable here can
        // destroy ones further along; those come back null and are skipped.
        std::vector<Handle<Component>> comps;
        for (const auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& ch : comps) {
            if (Component* c = ch.Get()) WakeComponent(*c);
        }
    }
}

// Start happens once in a component's life, and startQueued_ keeps one that is enabled twice
// before the next flush from being queued twice.
void Engine::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Engine::FlushStarts() {
    // Each round starts what the one before woke; a chain that never ends waits for the next pass.
    constexpr int kRounds = 100;
    std::string culprit;  // in the last round: the first Start that queued yet more starts
    for (int round = 0; round < kRounds && !pendingStart_.empty(); ++round) {
        const bool last = round == kRounds - 1;
        std::vector<Handle<Component>> batch;
        // Swapping empties the queue first, so starts queued by the Start calls below collect for
        // the next round without disturbing this loop.
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared even if Start is skipped below: a component that is inactive by now is
            // queued again after its next OnEnable.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            MayRun(*c);
            const size_t queued = pendingStart_.size();
            // The name is taken before the call, since Start may destroy its own component, and
            // only in the last round, so that ordinary starts build no strings.
            std::string who =
                last && culprit.empty() ? c->type().name + " on " + c->gameObject()->Path() : "";
            c->Start();
            if (!who.empty() && pendingStart_.size() > queued) culprit = std::move(who);
        }
    }
    TB_CHECK_MSG(pendingStart_.empty(),
                 "Start kept waking components that start in the same pass: after " +
                     std::to_string(kRounds) + " rounds the Start of " +
                     (culprit.empty() ? std::string("?") : culprit) +
                     " still did, and the rest wait for the next pass; enable or create the next one from "
                     "Update, or once, instead of from every Start");
}

// Lists the component in its phases even while it is inactive; a walk that reaches it before it
// has started clears the flag. The position is kept in phaseIndex_ so that MayRun and RemoveLive
// need no search.
void Engine::OnComponentAdded(Component& c) {
    for (int phase = 0; phase < 3; ++phase) {
        if (!HasPhase(c.type(), phase)) continue;
        c.phaseIndex_[phase] = live_[phase].size();
        live_[phase].push_back(&c);
        mayRun_[phase].push_back(1);
    }
    if (!wakeSuspended()) WakeComponent(c);
}

void Engine::OnActivated(GameObject& object) {
    if (!wakeSuspended()) Wake(object);
}

void Engine::OnDeactivated(GameObject& object) {
    for (const auto& h : SubtreeHandles(object, true)) {
        GameObject* o = h.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopRoutines(*c);
            if (c->onEnableCalled_) {
                // Cleared before the call, so that OnDisable runs once for each OnEnable even if
                // the hook leads back here.
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

// Enabling flags the component before waking it, though WakeComponent still holds OnEnable back
// while the object is inactive. Disabling calls OnDisable but, unlike deactivating the object,
// leaves the component's routines running.
void Engine::OnComponentEnabled(Component& c, bool enabled) {
    if (enabled) {
        MayRun(c);
        if (!wakeSuspended()) WakeComponent(c);
    } else if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

// ---------------------------------------------------------------------------------------------
// Objects.

GameObject* Engine::NewObject(std::string name, GameObject* parent, bool isTemplate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name), isTemplate));
    GameObject* o = owned.get();
    // The index into objects_ lets ReleaseObject free the object without a search.
    o->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->parent_ = parent;
    // A template without a parent joins neither list, so walks over the roots, Find among them, do
    // not meet it.
    if (parent)
        parent->children_.push_back(o);
    else if (!isTemplate)
        roots_.push_back(o);
    // A template is inactive in the hierarchy whatever its own setting, which keeps WakeComponent
    // from running hooks on it.
    o->activeInHierarchy_ = !isTemplate && (parent ? parent->activeInHierarchy_ : true);
    return o;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    TB_FAIL_COND_V_MSG(!OnMainThread(), nullptr, "CreateObject(\"" + name + "\")" + kOnMainThread);
    if (parent && parent->isTemplate()) {
        Log::Error("CreateObject: " + name + " cannot be made inside the template " + parent->Path());
        return nullptr;
    }
    return NewObject(std::move(name), parent, false);
}

GameObject* Engine::CopyHierarchy(const GameObject& original, GameObject* parent, bool asTemplate,
                                  ObjectRemap& remap) {
    // Objects and components first, then fields, so that references anywhere in the copy can be
    // remapped to copies made later in the walk.
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& from,
                                                                          GameObject* into) {
        GameObject* o = NewObject(from.name, into, asTemplate);
        o->tag = from.tag;
        o->layer = from.layer;
        o->survivesSceneChange_ = from.survivesSceneChange_;
        o->activeSelf_ = from.activeSelf_;
        // Worked out afresh instead of copied: a template's own flag is false, yet its live copy
        // has to be active. The parent's value is already final because the walk goes from the top
        // down.
        o->activeInHierarchy_ = !asTemplate && from.activeSelf_ && (into ? into->activeInHierarchy_ : true);
        o->transform_.localPosition_ = from.transform_.localPosition_;
        o->transform_.localRotation_ = from.transform_.localRotation();
        o->transform_.localScale_ = from.transform_.localScale_;
        o->transform_.localEuler_ = from.transform_.localEuler_;
        o->transform_.eulerExact_ = from.transform_.eulerExact_;
        o->transform_.unturned_ = from.transform_.unturned_;
        o->transform_.unitScale_ = from.transform_.unitScale_;
        remap[&from] = o;
        for (const auto& c : from.components_) {
            Component* cc = o->AddComponent(c->type());
            remap[c.get()] = cc;
            pairs.emplace_back(c.get(), cc);
        }
        for (GameObject* ch : from.children_) copy(*ch, o);
        return o;
    };
    // Otherwise added components could wake before their fields are filled. A counter is used so
    // that a copy made while a scene is being built does not lift the scene's own suspension.
    ++wakeSuspended_;
    GameObject* result = copy(original, parent);
    for (auto& [from, to] : pairs) {
        from->type().CopyFields(*from, *to, remap);
        to->enabled_ = from->enabled_;
    }
    --wakeSuspended_;
    return result;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

// Serves both Instantiate forms; a null position or rotation keeps the copied local value. The
// copy is placed before Wake, so that Awake and OnEnable already see its final position.
GameObject* Engine::InstantiateAt(const GameObject& original, GameObject* parent, const Vec3* position,
                                  const Quat* rotation) {
    TB_FAIL_COND_V_MSG(!OnMainThread(), nullptr, "Instantiate(" + original.Path() + ")" + kOnMainThread);
    if (parent && parent->isTemplate()) {
        Log::Error("Instantiate: a copy cannot be placed inside the template " + parent->Path());
        return nullptr;
    }
    ObjectRemap remap;
    GameObject* copy = CopyHierarchy(original, parent, false, remap);
    copy->name += "(Clone)";
    if (position) copy->transform().SetPosition(*position);
    if (rotation) copy->transform().SetRotation(*rotation);
    if (copy->activeInHierarchy() && !wakeSuspended()) Wake(*copy);
    return copy;
}

// Only marks and queues: the subtree counts as destroying at once, so Find passes it over, while
// hooks and release wait for the end of the frame. The mark also makes a repeated call do nothing.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    TB_FAIL_COND_MSG(!OnMainThread(), "Destroy(" + object->Path() + ")" + kOnMainThread);
    for (GameObject* o : Subtree(*object)) o->destroying_ = true;
    destroyQueue_.emplace_back(object);
}

// Stores a due time on the game clock and leaves the object unmarked, so it can still be found
// until then. Two seconds asked for at time 10 fall due in the first frame whose time reaches 12.
void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    TB_FAIL_COND_MSG(!OnMainThread(), "Destroy(" + object->Path() + ", seconds)" + kOnMainThread);
    timedDestroys_.push_back({time.time + delaySeconds, object});
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    TB_FAIL_COND_MSG(!OnMainThread(), "Destroy(" + DescribeForLog(*component) + ")" + kOnMainThread);
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

// Tears a subtree down at once, in passes over the whole list: mark, OnDisable, OnDestroy, detach,
// sever, release. Because each pass ends before the next begins, OnDestroy runs only after the
// whole subtree has been disabled, and the objects still exist while the hooks run.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    TB_FAIL_COND_MSG(!OnMainThread(), "DestroyImmediate(" + object->Path() + ")" + kOnMainThread);
    std::vector<GameObject*> all = Subtree(*object);
    for (GameObject* o : all) o->destroying_ = true;
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            StopRoutines(*c);
            // A component that was not awoken, as in a template or an object that has not yet been
            // active, gets no OnDestroy.
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
    // Detach the subtree root; everything below goes with it.
    if (GameObject* p = object->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), object), sib.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    // Matched by pointer, not by name, since an object's name can differ from the key it was
    // registered under.
    if (object->isTemplate_ && !object->parent_) {
        for (auto it = templates_.begin(); it != templates_.end(); ++it) {
            if (it->second == object) {
                templates_.erase(it);
                break;
            }
        }
    }
    for (GameObject* o : all) {
        for (auto& c : o->components_) {
            c->SeverLifeline();
            if (!o->isTemplate_) RemoveLive(*c);
        }
        o->SeverLifeline();
    }
    // Going backwards through a parents-first list releases children before the parents they point
    // to.
    for (auto it = all.rbegin(); it != all.rend(); ++it) ReleaseObject(*it);
}

// Frees an object without shifting the others, by moving the last one into its place: with five
// objects, releasing slot 1 swaps in the one from slot 4 and corrects its slot_. The order of
// objects_ therefore carries no meaning.
void Engine::ReleaseObject(GameObject* object) {
    size_t slot = object->slot_;
    if (slot >= objects_.size() || objects_[slot].get() != object) return;
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
}

// Follows the same order as for an object: OnDisable, routines, OnDestroy, then unlisting. Erasing
// the entry from the owner's list comes last because it frees the component.
void Engine::DestroyImmediate(Component* component) {
    if (!component) return;
    TB_FAIL_COND_MSG(!OnMainThread(), "DestroyImmediate(" + DescribeForLog(*component) + ")" + kOnMainThread);
    component->destroying_ = true;
    if (component->onEnableCalled_) {
        component->onEnableCalled_ = false;
        component->OnDisable();
    }
    StopRoutines(*component);
    if (component->awoken_) {
        component->awoken_ = false;
        component->OnDestroy();
    }
    component->SeverLifeline();
    RemoveLive(*component);
    auto& list = component->owner_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }),
               list.end());
}

// Moves due objects into the ordinary destroy queue, which is emptied later in the same frame.
// Entries whose object has already gone are dropped.
void Engine::RunDelayedDestroys() {
    if (timedDestroys_.empty()) return;
    std::vector<TimedDestroy> keep;
    std::vector<Handle<GameObject>> due;
    for (auto& t : timedDestroys_) {
        if (!t.object) continue;
        if (t.at <= time.time)
            due.push_back(t.object);
        else
            keep.push_back(t);
    }
    timedDestroys_ = std::move(keep);
    for (auto& h : due) Destroy(h.Get());
}

void Engine::RunEndOfFrameDestroys() {
    // Each round destroys what the one before asked for; a chain that never ends waits a frame.
    constexpr int kRounds = 100;
    std::string culprit;  // in the last round: the first destruction that asked for more
    auto pending = [this] { return destroyQueue_.size() + componentDestroyQueue_.size(); };
    for (int round = 0; round < kRounds && pending() > 0; ++round) {
        const bool last = round == kRounds - 1;
        auto destroy = [&](auto* target, const char* kind) {
            if (!target) return;
            const size_t queued = pending();
            // Described before the call, since the target no longer exists afterwards.
            std::string who = last && culprit.empty() ? std::string(kind) + DescribeForLog(*target) : "";
            DestroyImmediate(target);
            if (!who.empty() && pending() > queued) culprit = std::move(who);
        };
        std::vector<Handle<Component>> comps;
        // The swap leaves an empty queue for whatever the hooks ask to destroy; those requests
        // wait for the next round. A target that went with an earlier one comes back null from its
        // handle and is skipped.
        comps.swap(componentDestroyQueue_);
        for (auto& h : comps) destroy(h.Get(), "the component ");
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& h : objs) destroy(h.Get(), "the object ");
    }
    TB_CHECK_MSG(pending() == 0,
                 "destroying kept asking for more destroys at the end of the frame: after " +
                     std::to_string(kRounds) + " rounds destroying " +
                     (culprit.empty() ? std::string("?") : culprit) +
                     " still did, and the rest wait a frame; destroy the whole group once (its "
                     "root), not one more object from each OnDestroy or OnDisable");
}

// Closes the holes in place: A, null, C becomes A, C, and the phaseIndex_ of C goes from 2 to 1.
// Since positions change, it must not run during a ForEachLive; Frame calls it after the last
// pass.
void Engine::CompactLive() {
    if (!liveHasHoles_) return;
    for (int phase = 0; phase < 3; ++phase) {
        std::vector<Component*>& list = live_[phase];
        std::vector<uint8_t>& mayRun = mayRun_[phase];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->phaseIndex_[phase] = w;
            mayRun[w] = mayRun[r];
            list[w++] = list[r];
        }
        list.resize(w);
        mayRun.resize(w);
    }
    liveHasHoles_ = false;
}

GameObject* Engine::Find(std::string_view path, bool includeInactive) const {
    auto usable = [includeInactive](const GameObject* o) {
        return !o->isDestroying() && (includeInactive || o->activeInHierarchy());
    };
    if (path.find('/') == std::string_view::npos) {
        // A bare name matches an object at any depth, roots first.
        for (GameObject* r : roots_) {
            if (r->name == path && usable(r)) return r;
        }
        for (GameObject* r : roots_) {
            for (GameObject* o : Subtree(*r)) {
                if (o->name == path && usable(o)) return o;
            }
        }
        return nullptr;
    }
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // With a slash in the path, the first part must be a root: "/Menu" finds only a root called
    // Menu, and "World/Track" looks for Track below the root World.
    size_t slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name != top) continue;
        GameObject* found = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
        // A match that is inactive or being destroyed does not end the search, as another root may
        // carry the same name.
        if (found && usable(found)) return found;
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // The same order as FindAllWithTag, stopping at the first match: components ask for the main
    // camera every frame, and it sits near the top of a scene of thousands of pooled pieces.
    std::vector<GameObject*> stack;
    for (GameObject* r : roots_) {
        stack.assign(1, r);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->activeInHierarchy() && !o->isDestroying() && o->tag == tag) return o;
            // An inactive object's descendants are inactive too.
            if (!o->activeInHierarchy()) continue;
            const auto& ch = o->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        // This walk enters inactive branches too, but the activeInHierarchy test drops what is in
        // them, so the result matches what FindWithTag would meet.
        for (GameObject* o : Subtree(*r)) {
            if (o->activeInHierarchy() && !o->isDestroying() && o->tag == tag) out.push_back(o);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Routines.

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    TB_FAIL_COND_V_MSG(!OnMainThread(), 0, "StartRoutine on " + DescribeForLog(owner) + kOnMainThread);
    if (!routine.valid()) return 0;
    if (!owner.gameObject()->activeInHierarchy() || owner.destroying_) {
        Log::Error("StartRoutine: " + owner.gameObject()->Path() + " is inactive; the routine does not run");
        return 0;
    }
    auto entry = std::make_unique<RunningRoutine>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // Entries are held by pointer, so raw stays valid when the routine starts others and routines_
    // grows.
    RunningRoutine* raw = entry.get();
    RoutineId id = raw->id;
    routines_.push_back(std::move(entry));
    // The routine runs its first stretch inside this call. The outer value is put back afterwards
    // because one routine can start another, and SweepRoutines must still see that the outer one
    // is on the stack.
    RunningRoutine* outer = resuming_;
    resuming_ = raw;
    raw->routine.Resume();
    resuming_ = outer;
    if (raw->routine.done()) raw->stopped = true;
    // Zero tells the caller there is nothing left to stop: the routine ended, or was stopped,
    // during its first stretch.
    return raw->stopped ? 0 : id;
}

// Only marks the entry; SweepRoutines erases it later, so a routine may stop itself or others
// while RunRoutines walks the list.
void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_) {
        if (r->id == id) r->stopped = true;
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r->owner.Get() == &owner) r->stopped = true;
    }
}

void Engine::RunRoutines() {
    // The count is fixed at the start: a routine started during this pass has had its first
    // stretch in StartRoutine and goes on in the next frame at the earliest.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->stopped) continue;
        if (!r->owner) {
            r->stopped = true;
            continue;
        }
        if (!r->routine.ready()) continue;
        RunningRoutine* outer = resuming_;
        resuming_ = r;
        r->routine.Resume();
        resuming_ = outer;
        if (r->routine.done()) r->stopped = true;
    }
    SweepRoutines();
}

void Engine::SweepRoutines() {
    if (resuming_) return;  // a routine is on the stack; sweep later
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->stopped; }),
        routines_.end());
}

// ---------------------------------------------------------------------------------------------
// Scenes and templates.

std::string Engine::ScenePath(const std::string& name) const {
    // With no file found this falls back to a path under the main root, so SwitchScene has a path
    // to name in its messages even for a scene handed over as JSON.
    std::string found = FindAsset("scenes/" + name + ".json");
    return found.empty() ? assetsRoot_ + "/scenes/" + name + ".json" : found;
}

// Reads the file now but switches at the end of the frame, through the same queue as
// LoadSceneAsync. A failed read is reported there too, and the old scene stays.
void Engine::LoadScene(const std::string& name) {
    TB_FAIL_COND_MSG(!OnMainThread(), "LoadScene(\"" + name + "\")" + kOnMainThread);
    PendingScene p;
    p.name = name;
    p.operation = std::make_shared<SceneLoadOperation>();
    p.operation->sceneName = name;
    p.data = std::make_shared<SceneData>();
    p.data->json = ReadJsonFile(ScenePath(name));
    p.data->ready = true;
    pendingScenes_.push_back(std::move(p));
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    // A refused call still returns an operation, already done and failed, so that code polling
    // isDone comes to an end.
    if (!OnMainThread()) [[unlikely]] {
        TB_REPORT_MSG("LoadSceneAsync(\"" + name + "\")" + kOnMainThread);
        auto refused = std::make_shared<SceneLoadOperation>();
        refused->sceneName = name;
        refused->failed = refused->isDone = true;
        return refused;
    }
    PendingScene p;
    p.name = name;
    p.operation = std::make_shared<SceneLoadOperation>();
    p.operation->sceneName = name;
    p.data = std::make_shared<SceneData>();
    std::string path = ScenePath(name);
    // Only the file is read off the main thread; objects are built on it.
    p.data->future = std::async(std::launch::async, [path] { return ReadJsonFile(path); });
    auto op = p.operation;
    pendingScenes_.push_back(std::move(p));
    return op;
}

// Works through the requests in order. A failed read is recorded and skipped, and sceneFailure_
// keeps only the first failure. A request whose allowSceneActivation is false stays at progress
// 0.9 and holds back those behind it until a later frame.
void Engine::ApplyPendingScene() {
    while (!pendingScenes_.empty()) {
        PendingScene& p = pendingScenes_.front();
        p.data->Wait();
        if (!p.data->json) {
            Log::Error("scene '" + p.name + "' could not be loaded; staying in '" + sceneName_ + "'");
            if (sceneFailure_.empty()) sceneFailure_ = "scene '" + p.name + "' could not be loaded";
            p.operation->failed = true;
            p.operation->isDone = true;
            pendingScenes_.erase(pendingScenes_.begin());
            continue;
        }
        p.operation->progress = 0.9f;
        if (!p.operation->allowSceneActivation) return;
        // Taken off the queue before the switch, since hooks may request another scene and grow
        // the vector, leaving p dangling. The loop then picks that request up in the same pass.
        PendingScene taken = std::move(p);
        pendingScenes_.erase(pendingScenes_.begin());
        taken.operation->failed = !SwitchScene(taken.name, *taken.data->json);
        if (taken.operation->failed && sceneFailure_.empty())
            sceneFailure_ = "scene '" + taken.name + "' has bad data";
        taken.operation->progress = 1.0f;
        taken.operation->isDone = true;
    }
}

// Switches inside the call, so objects of the old scene, perhaps the caller's own, are gone on
// return. A file that cannot be read leaves the old scene in place; bad data found while building
// does not, as the old objects go first.
bool Engine::LoadSceneNow(const std::string& name) {
    TB_FAIL_COND_V_MSG(!OnMainThread(), false, "LoadSceneNow(\"" + name + "\")" + kOnMainThread);
    auto data = ReadJsonFile(ScenePath(name));
    if (!data) {
        Log::Error("scene '" + name + "' could not be loaded");
        return false;
    }
    return SwitchScene(name, *data);
}

bool Engine::LoadSceneFromJson(const std::string& name, const Json& data) {
    TB_FAIL_COND_V_MSG(!OnMainThread(), false, "LoadSceneFromJson(\"" + name + "\")" + kOnMainThread);
    if (!data.is_object()) {
        Log::Error("scene '" + name + "': expected an object with \"objects\"");
        return false;
    }
    return SwitchScene(name, data);
}

bool Engine::SwitchScene(const std::string& name, const Json& data) {
    // Copied because DestroyImmediate takes each object out of roots_ during the loop.
    std::vector<GameObject*> old = roots_;
    for (GameObject* r : old) {
        if (!r->survivesSceneChange()) DestroyImmediate(r);
    }
    sceneName_ = name;
    SceneBuilder builder(*this, ScenePath(name), false);
    // Holds hooks back until the builder has finished, so that an Awake does not meet a half-built
    // scene.
    ++wakeSuspended_;
    bool built = true;
    // The builder checks the kind of every value it reads; anything it missed must end this load
    // with a line naming the file, not take the game down.
    try {
        auto objects = data.find("objects");
        if (objects == data.end() || !objects->is_array()) {
            Log::Error("scene '" + name + "': expected \"objects\": a list");
            built = false;
        } else {
            for (const Json& o : *objects) {
                const bool named = o.is_object() && o.contains("name") && o["name"].is_string();
                builder.BuildObject(o, nullptr,
                                    name + ":" + (named ? o["name"].get<std::string>() : std::string("?")));
            }
        }
        builder.Finish();
        // Each fault was logged where it was found, naming the file and the place in it.
        if (builder.faulted()) built = false;
    } catch (const Json::exception& e) {
        Log::Error("scene '" + name + "' (" + ScenePath(name) + "): bad data: " + e.what());
        built = false;
    }
    // Reached after a caught exception as well; a missed decrement would leave later objects
    // without their hooks.
    --wakeSuspended_;
    // Handles are used because waking one object can destroy another. Whatever was built is woken
    // even when the load counts as failed.
    std::vector<Handle<GameObject>> tops(builder.tops().begin(), builder.tops().end());
    for (auto& h : tops) {
        if (GameObject* o = h.Get(); o && o->activeInHierarchy()) Wake(*o);
    }
    return built;
}

// Loads a template on first use and serves it from templates_ afterwards. A missing or unreadable
// file is not remembered, so the next call looks for it again.
GameObject* Engine::Template(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    std::string path = FindAsset("templates/" + name + ".json");
    if (path.empty()) {
        Log::Error("no template file templates/" + name + ".json under " + assetsRoot_);
        return nullptr;
    }
    auto data = ReadJsonFile(path);
    if (!data) return nullptr;
    return AddTemplate(name, *data);
}

GameObject* Engine::AddTemplate(const std::string& name, const Json& data) {
    // An older template of this name is destroyed first, so pointers to it do not outlast a
    // replacement.
    if (auto it = templates_.find(name); it != templates_.end()) DestroyImmediate(it->second);
    SceneBuilder builder(*this, "template " + name, true);
    Json root = data;
    if (root.is_object() && !root.contains("name")) root["name"] = name;
    // Register before building so that a template may refer to itself ("template:Name").
    try {
        GameObject* proto = builder.BuildObject(root, nullptr, "template " + name);
        if (!proto) return nullptr;
        templates_[name] = proto;
        builder.Finish();
        return proto;
    } catch (const Json::exception& e) {
        Log::Error("template '" + name + "': bad data: " + e.what());
        if (auto it = templates_.find(name); it != templates_.end()) {
            DestroyImmediate(it->second);
            templates_.erase(it);
        }
        return nullptr;
    }
}

// A repeated name replaces the writer in place, so a section keeps the position of its first
// registration.
void Engine::AddDumpSection(const std::string& name, std::function<Json()> writer) {
    for (auto& s : dumpSections_) {
        if (s.first == name) {
            s.second = std::move(writer);
            return;
        }
    }
    dumpSections_.emplace_back(name, std::move(writer));
}

}  // namespace tb
