#pragma once
// The one registry of component types. Every component declares its serialized fields and its
// callable operations once, in a static Describe function:
//
//     class Spinner : public Component {
//     public:
//         float speed = 90;
//         Handle<GameObject> target;
//         void Reverse() { speed = -speed; }
//         static void Describe(TypeDescriber<Spinner>& d) {
//             d.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
//             d.Operation("Reverse", &Spinner::Reverse);
//         }
//     };
//     TB_COMPONENT(Spinner)
//
// That one list serves the scene loader, the template copier, the state dump and every call of an
// operation by name (delayed calls, animation events, buttons).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Component;
class GameObject;

// The one optional argument of an operation called by name.
using OperationArg = std::variant<std::monostate, int, float, std::string, GameObject*>;
OperationArg OperationArgFromJson(const Json& value);

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ReferenceReader&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& from, Component& to, const ObjectRemap&)> copy;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, const OperationArg&)> call;
};

class ComponentType {
public:
    std::string name;
    std::type_index id = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Which per-frame hooks the type overrides; the engine's phases visit only those components.
    bool hasFixedUpdate = true;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    // Position in the registry, dense from 0, so that a subsystem can keep per-type facts in a flat
    // table instead of hashing the type on every look.
    size_t index = 0;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // Calls the operation; returns false when this type has none of that name, which is logged
    // once per name (UnknownNames.h).
    bool Call(Component& target, std::string_view operation, const OperationArg& arg = {}) const;
    // Serialized fields as JSON, for the state dump.
    Json WriteFields(const Component& component) const;
    // Applies the fields present in the JSON object; unknown keys are reported with `where`.
    void ReadFields(Component& component, const Json& object, ReferenceReader& refs,
                    const std::string& where) const;
    void CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const;
};

// Calls an operation of the object's component of that type, known by name only, so that one
// subsystem can reach another that may not be there; false when the object, the component or
// the operation is missing. A type name the registry does not know and an operation the type
// lacks are logged once per name (UnknownNames.h); a missing object or component is not, since
// the subsystem that owns it may simply not be in this scene.
bool CallByName(GameObject* object, std::string_view typeName, std::string_view operation,
                const OperationArg& arg = {});

namespace detail {
template <class A>
bool ConvertArg(const OperationArg& arg, A& out);
void ReportBadArg(std::string_view type, std::string_view operation);
}  // namespace detail

template <class T>
class TypeDescriber {
public:
    explicit TypeDescriber(ComponentType& type) : type_(type) {}

    template <class C, class V>
    TypeDescriber& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        std::string where = type_.name + "." + name;
        f.read = [member, where](Component& c, const Json& j, ReferenceReader& refs) {
            FieldTraits<V>::Read(j, static_cast<T&>(c).*member, refs, where);
        };
        f.write = [member](const Component& c) {
            return FieldTraits<V>::Write(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& from, Component& to, const ObjectRemap& remap) {
            FieldTraits<V>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeDescriber& Operation(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.operations.push_back(
            {std::move(name), [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class C, class A>
    TypeDescriber& Operation(std::string name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        std::string typeName = type_.name;
        type_.operations.push_back({name, [fn, typeName, name](Component& c, const OperationArg& arg) {
                                        Arg value{};
                                        if (!detail::ConvertArg(arg, value)) {
                                            detail::ReportBadArg(typeName, name);
                                            return;
                                        }
                                        (static_cast<T&>(c).*fn)(value);
                                    }});
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->id = typeid(T);
        type->create = [] { return std::unique_ptr<Component>(new T()); };
        type->index = types_.size();  // a duplicate is refused, so the next type reuses it
        // A hook that T (or a base between it and Component) overrides has a member pointer of
        // another class than Component.
        type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        if constexpr (requires(TypeDescriber<T> & d) { T::Describe(d); }) {
            TypeDescriber<T> d(*type);
            T::Describe(d);
        }
        return Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index id) const;
    template <class T>
    static const ComponentType& TypeOf() {
        static const ComponentType& type = Instance().Require(typeid(T));
        return type;
    }
    std::vector<const ComponentType*> All() const;

private:
    bool Add(std::unique_ptr<ComponentType> type);
    const ComponentType& Require(std::type_index id) const;
    std::vector<std::unique_ptr<ComponentType>> types_;
    // Found by a string_view without building a string: calls by name ask on every call.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const ComponentType*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byId_;
};

}  // namespace tb

// Registers a component type under its class name; put it in the component's .cpp file.
#define TB_COMPONENT(Type)                                         \
    namespace {                                                    \
    [[maybe_unused]] const bool tbRegistered##Type =               \
        ::tb::ComponentRegistry::Instance().Register<Type>(#Type); \
    }
