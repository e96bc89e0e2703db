/*
 * Keeps the object tree and the active state in step. SetParent changes the links in both
 * directions and maintains the engine's list of roots, which holds parentless scene objects but
 * not templates. Each object has its own switch, activeSelf_, and a derived flag,
 * activeInHierarchy_, which needs the switches of the object and its ancestors on and stays off
 * for templates. SetActive and SetParent both pass through UpdateActiveInHierarchy, which
 * recomputes the flag for the subtree and tells the engine. Components are created through their
 * ComponentType and owned by the object.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/PendingTypes.h"
#include "platform/scene/UnknownNames.h"

namespace tb {

GameObject::GameObject(Engine* engine, std::string name_, bool isTemplate)
    : name(std::move(name_)), engine_(engine), transform_(this), isTemplate_(isTemplate) {}

// Defined here, where Component is a complete type, as destroying the unique_ptrs in components_
// requires.
GameObject::~GameObject() = default;

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making an object its own parent is refused as well.
    // This check and the next come before any change, so a refusal leaves the tree as it was.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant");
            return;
        }
    }
    if (newParent && newParent->isTemplate_ != isTemplate_) {
        Log::Error("SetParent: " + Path() + " cannot mix templates and scene objects");
        return;
    }
    // Must be read before parent_ changes, because the world pose depends on the chain of parents.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();

    auto& engineRoots = engine_->roots_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (!isTemplate_) {
        engineRoots.erase(std::remove(engineRoots.begin(), engineRoots.end(), this), engineRoots.end());
    }
    parent_ = newParent;
    ++transform_.version_;
    if (parent_)
        parent_->children_.push_back(this);
    else if (!isTemplate_)
        engineRoots.push_back(this);

    // Restores position and rotation only; scale is not compensated.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    // Comes last, so that hooks see the new parent and the final pose. Moving under an inactive
    // parent switches the subtree off; having no parent counts as an active one.
    if (!isTemplate_) UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path returns this object. The search does not go back: if two children are named "A"
// and only the second has a "B", "A/B" finds nothing.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "/A//B" means the same as "A/B".
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_) {
            if (c->name == part) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A template only records the switch; its derived flag stays off and no hooks run.
    if (isTemplate_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isTemplate_;
    // If the flag here does not change, nothing below can change either, so the subtree is not
    // visited.
    if (now == activeInHierarchy_) return;
    if (now) {
        // Flags first for the whole subtree, then hooks, so an OnEnable sees a consistent tree.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A descendant that is switched off itself keeps its whole branch inactive.
            if (!o->activeSelf_ || o->activeInHierarchy_) continue;
            o->activeInHierarchy_ = true;
            for (const auto& c : o->components_) engine_->MayRun(*c);
            // Pushed in reverse so that the first child is popped first: the walk goes parent
            // before child and follows sibling order.
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
        engine_->OnActivated(*this);
    } else {
        // Told before the flags are cleared, so the subtree still reads as active during this
        // call.
        engine_->OnDeactivated(*this);
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy_) continue;
            o->activeInHierarchy_ = false;
            for (GameObject* c : o->children_) stack.push_back(c);
        }
    }
}

// Owner, type and list entry are in place before the engine hears of the component. They are not
// yet set while its constructor runs, so a constructor must not rely on them.
Component* GameObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> c = type.create();
    c->owner_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (!isTemplate_) engine_->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) {
        if (IsPendingType(typeName))
            ReportUnknownType(typeName, [&] { return "AddComponent on " + Path(); });
        else
            Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on " + Path());
        return nullptr;
    }
    return AddComponent(*type);
}

// Matches the component's own type name exactly, so asking for a base class does not find a
// derived component. Of several with the same type, the one added first is returned.
Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->type().name == typeName) return c.get();
    }
    // Only a miss pays for the look-up: a name no type has is a typo or a type still to come.
    if (!ComponentRegistry::Instance().Find(typeName))
        ReportUnknownType(typeName,
                          [&] { return "GetComponent(\"" + std::string(typeName) + "\") on " + Path(); });
    return nullptr;
}

}  // namespace tb
