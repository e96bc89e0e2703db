/*
 * One list macro is expanded twice here: first into the definitions of the static fields of
 * Modules, then into a constant table with one row per field. Dumps, restores and settings all
 * walk that table, so a field added to the list takes part in them with no further code. A setting
 * goes from JSON through a lookup by name to a typed Apply, where the field's type decides at
 * compile time whether it may be set. All of it works directly on the shared fields, so a change
 * is seen at once by whatever reads Modules.
 */
#include "state/ModulesFields.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "state/Modules.h"

namespace tb {

// The fields themselves, with their declared defaults, defined here where every type is complete.
#define TB_DEFINE_MODULES_FIELD(type, name, value, reset, meaning) type Modules::name = value;
TB_MODULES_FIELDS(TB_DEFINE_MODULES_FIELD)
#undef TB_DEFINE_MODULES_FIELD

namespace {

// Settings hold plain values only; a reference in them names nothing.
class NoReferences : public ReferenceReader {
public:
    void Defer(std::function<void()>) override {}
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

// The specialisations below must stay ahead of the entry table, whose lambdas are what instantiate
// this template.
template <class V>
Json DumpValue(const V& value) {
    return FieldTraits<V>::Write(value);
}

// Pictures show as their texture's name; a downloaded one has none.
template <>
Json DumpValue<Sprite>(const Sprite& value) {
    if (!value.texture.empty()) return value.texture;
    return value.runtimeTexture ? Json("(downloaded)") : Json(nullptr);
}

// An empty picture keeps its place as null, so positions match the field: one named "a" followed
// by an empty one dumps as ["a", null].
template <>
Json DumpValue<std::vector<Sprite>>(const std::vector<Sprite>& value) {
    Json list = Json::array();
    for (const Sprite& s : value) list.push_back(DumpValue(s));
    return list;
}

template <class V>
constexpr bool kSettable =
    std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
    std::is_same_v<V, Vec2> || std::is_same_v<V, Color> || std::is_same_v<V, std::vector<std::string>>;

template <class V>
bool Apply(V& field, const Json& j, const std::string& where) {
    // Decided at compile time, so a type outside kSettable is never asked for a JSON reader. True
    // means only that the type can be set; the outcome of the read itself is not passed back.
    if constexpr (kSettable<V>) {
        NoReferences refs;
        FieldTraits<V>::Read(j, field, refs, where);
        return true;
    } else {
        (void)field;
        (void)j;
        (void)where;
        return false;
    }
}

// Copy-initialised as the field's definition is, so that a restore gives the declared default.
template <class V>
void Assign(V& field, V value) {
    field = std::move(value);
}

// Plain function pointers suffice because the lambdas capture nothing, which also lets the table
// be constexpr.
struct Entry {
    const char* name;
    ModulesReset reset;
    Json (*dump)();
    void (*restore)();
    bool (*apply)(const Json&, const std::string&);  // false: not a setting
};

// The default is evaluated again on each restore, not copied from a stored value. The list's reset
// word must be an enumerator of ModulesReset.
#define TB_MODULES_ENTRY(type, name, value, reset, meaning)                    \
    Entry{#name, ModulesReset::reset, [] { return DumpValue(Modules::name); }, \
          [] { Assign<type>(Modules::name, value); },                          \
          [](const Json& j, const std::string& where) { return Apply(Modules::name, j, where); }},

constexpr Entry kEntries[] = {TB_MODULES_FIELDS(TB_MODULES_ENTRY)};

#undef TB_MODULES_ENTRY

}  // namespace

Json ModulesFields::Dump() {
    Json out = Json::object();
    for (const Entry& e : kEntries) out[e.name] = e.dump();
    return out;
}

void ModulesFields::AddDumpSection(Engine& engine) {
    engine.AddDumpSection("modules", [] { return Dump(); });
}

void ModulesFields::RestoreDefaults() {
    for (const Entry& e : kEntries) e.restore();
}

void ModulesFields::RestoreForRun(ModulesReset when) {
    // Exact match: a pass for `reset` leaves the `resetLast` fields alone, and the reverse.
    for (const Entry& e : kEntries)
        if (e.reset == when) e.restore();
}

void ModulesFields::ApplySettings(const Json& values, const std::string& where) {
    if (!values.is_object()) {
        Log::Error(where + ": expected an object of Modules field values");
        return;
    }
    for (const auto& [name, value] : values.items()) {
        const Entry* entry = nullptr;
        // Compares text, not pointers, since the JSON key is a std::string. A bad name or type is
        // logged and the loop goes on, so the other values still apply.
        for (const Entry& e : kEntries)
            if (e.name == name) entry = &e;
        if (!entry) {
            Log::Error(where + ": Modules has no field \"" + name + "\"");
        } else if (!entry->apply(value, where + "." + name)) {
            Log::Error(where + ": Modules." + name + " is not a setting");
        }
    }
}

}  // namespace tb
