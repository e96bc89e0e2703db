/*
 * Turns names into behaviour: a type name leads through the registry to a ComponentType, and a
 * field or operation name leads from there to a stored function that works on a component. Types
 * enter through Add, which Register calls from the static initialisers that TB_COMPONENT defines;
 * the registry owns them from then on, and Find and All hand out plain pointers to them. A call by
 * name carries its argument as an OperationArg, and ConvertArg fits it to the operation's
 * parameter just before the member function runs.
 */
#include "platform/scene/ComponentRegistry.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/UnknownNames.h"

namespace tb {

bool CallByName(GameObject* object, std::string_view typeName, std::string_view operation,
                const OperationArg& arg) {
    // Checked before the object, so a misspelt type name is reported even when object is null.
    if (!ComponentRegistry::Instance().Find(typeName)) {
        ReportUnknownType(typeName, [&] {
            return "CallByName " + std::string(typeName) + "." + std::string(operation) +
                   (object ? " on " + object->Path() : std::string());
        });
        return false;
    }
    // The type is known to exist by now, so a miss in GetComponent stays silent here.
    Component* c = object ? object->GetComponent(typeName) : nullptr;
    return c && c->type().Call(*c, operation, arg);
}

// Integers are tested first because is_number holds for them too: 3 becomes an int, 3.5 a float.
// The variant has no bool, so true travels as 1 and ConvertArg<bool> turns it back. Null, lists
// and objects end as monostate, meaning no argument.
OperationArg OperationArgFromJson(const Json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number()) return value.get<float>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return value.get<std::string>();
    return std::monostate{};
}

namespace detail {
// False means the kinds do not match, and out is then untouched. Numbers cross over by
// static_cast, so 2.7f reaches an int operation as 2 and a bool one as true.
template <class A>
bool ConvertArg(const OperationArg& arg, A& out) {
    if (std::holds_alternative<std::monostate>(arg)) return true;  // the default value
    if constexpr (std::is_arithmetic_v<A>) {
        if (auto* i = std::get_if<int>(&arg)) {
            out = static_cast<A>(*i);
            return true;
        }
        if (auto* f = std::get_if<float>(&arg)) {
            out = static_cast<A>(*f);
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) {
            out = *s;
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<A, GameObject*>) {
        if (auto* o = std::get_if<GameObject*>(&arg)) {
            out = *o;
            return true;
        }
        return false;
    } else {
        static_assert(sizeof(A) == 0, "operations take no argument, or a number, a text or an object");
    }
}
// The template's body is visible only in this file, so each parameter type needs a line here; an
// operation taking a double would fail to link.
template bool ConvertArg<int>(const OperationArg&, int&);
template bool ConvertArg<float>(const OperationArg&, float&);
template bool ConvertArg<bool>(const OperationArg&, bool&);
template bool ConvertArg<std::string>(const OperationArg&, std::string&);
template bool ConvertArg<GameObject*>(const OperationArg&, GameObject*&);

void ReportBadArg(std::string_view type, std::string_view operation) {
    Log::Error(std::string(type) + "." + std::string(operation) + ": argument of the wrong kind");
}
}  // namespace detail

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operation) const {
    for (const auto& o : operations) {
        if (o.name == operation) return &o;
    }
    return nullptr;
}

// True means the operation was found. With an argument of the wrong kind the stored function logs
// and returns without calling the member, and the result is still true.
bool ComponentType::Call(Component& target, std::string_view operation, const OperationArg& arg) const {
    const OperationInfo* op = FindOperation(operation);
    if (!op) {
        ReportUnknownOperation(name, operation, [&] { return "called on " + target.gameObject()->Path(); });
        return false;
    }
    op->call(target, arg);
    return true;
}

Json ComponentType::WriteFields(const Component& component) const {
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(component);
    return out;
}

// Walks the JSON keys, not the fields, so a field absent from the data keeps its value. Object
// references are only queued in refs, with pointers into component, which must therefore stay
// alive and in place until they are resolved.
void ComponentType::ReadFields(Component& component, const Json& object, ReferenceReader& refs,
                               const std::string& where) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        const FieldInfo* f = FindField(it.key());
        if (!f) {
            Log::Error(where + ": " + name + " has no field '" + it.key() + "'");
            continue;
        }
        f->read(component, it.value(), refs);
    }
}

// Both components must be of this type, since the stored functions static_cast to it unchecked.
void ComponentType::CopyFields(const Component& from, Component& to, const ObjectRemap& remap) const {
    for (const auto& f : fields) f.copy(from, to, remap);
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so a TB_COMPONENT in another file can register whatever the order of
    // static initialisation.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (byName_.count(type->name)) {
        Log::Error("component type '" + type->name + "' is registered twice");
        return false;
    }
    byName_[type->name] = type.get();
    byId_[type->id] = type.get();
    // Appending makes good the index that Register took from types_.size(). The maps' raw pointers
    // stay valid when the vector grows, as only the unique_ptrs move.
    types_.push_back(std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// TypeOf keeps the result in a static, so the map is searched once per type.
const ComponentType& ComponentRegistry::Require(std::type_index id) const {
    const ComponentType* t = Find(id);
    if (!t) {
        // A programming error, not a data error: the type lacks its TB_COMPONENT line.
        Log::Error(std::string("component type ") + id.name() + " is not registered (TB_COMPONENT missing)");
        std::abort();
    }
    return *t;
}

// In registration order, so the type at position i has index i.
std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace tb
