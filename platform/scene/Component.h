#pragma once
// The base of every behaviour attached to a scene object. The engine calls its hooks in a fixed,
// documented order (docs/architecture.md); game components override only what they need.

#include <string>
#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

namespace tb {

class Engine;
class GameObject;
class Transform;
class ComponentType;
struct Collision;
class Collider;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const ComponentType& type() const { return *type_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact and trigger hooks, called after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Delayed calls of a registered operation by name, in scaled time. They keep firing while the
    // object is inactive and die with the component.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float firstDelay, float interval);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    // Resumable routines; they stop when this component's object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    size_t phaseIndex_[3] = {0, 0, 0};  // place in each of the engine's phase lists
};

}  // namespace tb

#include "platform/scene/GameObject.h"

template <class T>
T* tb::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
