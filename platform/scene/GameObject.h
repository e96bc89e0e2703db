#pragma once
// A scene object: a name, a tag, a layer, an active flag, a place in the hierarchy, a transform and
// an ordered list of components. Objects come to exist from scenes and templates (or by code), and
// the engine owns them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace tb {

class Component;
class ComponentType;
class Engine;

class GameObject : public Object {
public:
    ~GameObject() override;

    Engine& engine() const { return *engine_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy. Children keep the order in which they were attached.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // Keeps the local transform unless worldPositionStays.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    // A slash-separated path of child names below this object ("Panel/TextGuide"); inactive
    // children are found too.
    GameObject* Find(std::string_view path) const;
    // The object's path from its root ("Canvas/Panel/TextGuide").
    std::string Path() const;
    GameObject* root();

    // Active flags: the object's own, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Templates are inert prototypes: they never wake, update or show.
    bool isTemplate() const { return isTemplate_; }
    bool isDestroying() const { return destroying_; }
    // Roots marked so live through a change of scene.
    void SetSurvivesSceneChange(bool survive) { survivesSceneChange_ = survive; }
    bool survivesSceneChange() const { return survivesSceneChange_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* AddComponent(const ComponentType& type);
    Component* AddComponent(std::string_view typeName);
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // By type name, for a caller that cannot include the type; a name no type has is logged once.
    Component* GetComponent(std::string_view typeName) const;

private:
    friend class Engine;
    GameObject(Engine* engine, std::string name, bool isTemplate);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine* engine_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroying_ = false;
    bool survivesSceneChange_ = false;
    size_t slot_ = 0;  // place in the engine's object list
};

namespace detail {
// C is always Component, left open so that this header needs only its declaration.
template <class T, class C>
T* ComponentCast(C* c);
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (const auto& c : components_) {
        if (auto* t = detail::ComponentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (GameObject* ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        ch->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace tb

#include "platform/scene/ComponentRegistry.h"

// A final type is recognised by its registered type. A cast walks the class tree instead, with a
// string comparison at each level across the shared library, and the run asks some of these
// questions of every coin every step.
template <class T, class C>
T* tb::detail::ComponentCast(C* c) {
    if constexpr (std::is_final_v<T>) {
        return &c->type() == &ComponentRegistry::TypeOf<T>() ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* tb::GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentRegistry::TypeOf<T>()));
}
