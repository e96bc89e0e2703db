/*
 * Turns material JSON into shared Material objects and hands them out by name.
 * MaterialLibrary::Get finds the file, parses it through Material::FromJson and caches the result,
 * so everything naming one material holds the same object. Scene fields enter through FieldTraits,
 * which either calls Get for a name or parses an object literal into a material of its own. The
 * cache is shared by all engines and guarded by one mutex.
 */
#include "platform/render/Material.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

// Guards Cache(). Get keeps it locked while a file is parsed, and std::mutex is not recursive, so
// nothing reached from FromJson may call MaterialLibrary::Get.
std::mutex g_mutex;
// Keyed by resolved file path, or by the bare name when no file was found. Being a local static,
// it is built on first use, whatever the order of static initialisation.
std::unordered_map<std::string, MaterialRef>& Cache() {
    static std::unordered_map<std::string, MaterialRef> cache;
    return cache;
}

// Scene fields have their own readers; materials reuse them with a reader that resolves nothing.
class NoReferences : public ReferenceReader {
public:
    // Material values never point at scene objects, so deferred work is dropped rather than
    // queued.
    void Defer(std::function<void()>) override {}
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

// An absent key leaves `out` alone, which is how the defaults in the class survive a partial file.
template <class V>
void ReadValue(const Json& data, const char* key, V& out, const std::string& where) {
    if (!data.contains(key)) return;
    NoReferences refs;
    FieldTraits<V>::Read(data[key], out, refs, where + "." + key);
}

}  // namespace

float Material::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

// "_Color" lives in its own field and so always has a value; the fallback applies to the other
// keys only.
Color Material::GetColor(const std::string& key, Color fallback) const {
    if (key == "_Color") return color;
    auto it = colors_.find(key);
    return it == colors_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& key, Color value) {
    if (key == "_Color")
        color = value;
    else
        colors_[key] = value;
}

// Never returns null: data that is not an object gives a material with every default, after
// logging.
std::shared_ptr<Material> Material::FromJson(const Json& data, const std::string& name,
                                             const std::string& where) {
    auto m = std::make_shared<Material>();
    m->name = name;
    if (!data.is_object()) {
        Log::Error(where + ": a material is a JSON object");
        return m;
    }
    static const char* const known[] = {"shader",      "color",       "texture", "tiling", "offset",
                                        "vertexColor", "lit",         "blend",   "fog",    "curved",
                                        "doubleSided", "renderQueue", "floats",  "colors"};
    // Unknown keys are only reported, which exposes typing errors while the rest of the material
    // still loads.
    for (const auto& [key, value] : data.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) Log::Error(where + ": unknown material key '" + key + "'");
    }
    ReadValue(data, "shader", m->shader, where);
    ReadValue(data, "color", m->color, where);
    ReadValue(data, "tiling", m->tiling, where);
    ReadValue(data, "offset", m->offset, where);
    ReadValue(data, "vertexColor", m->vertexColor, where);
    ReadValue(data, "lit", m->lit, where);
    ReadValue(data, "blend", m->blend, where);
    ReadValue(data, "fog", m->fog, where);
    ReadValue(data, "curved", m->curved, where);
    ReadValue(data, "doubleSided", m->doubleSided, where);
    ReadValue(data, "renderQueue", m->renderQueue, where);
    // Null is accepted silently and means the same as leaving the key out: no texture.
    if (data.contains("texture")) {
        if (data["texture"].is_string())
            m->texture = TextureLibrary::Get(Engine::Current(), data["texture"].get<std::string>());
        else if (!data["texture"].is_null())
            Log::Error(where + ".texture: expected a texture name");
    }
    if (data.contains("floats") && data["floats"].is_object()) {
        for (const auto& [key, value] : data["floats"].items()) {
            if (value.is_number())
                m->SetFloat(key, value.get<float>());
            else
                Log::Error(where + ".floats." + key + ": expected a number");
        }
    }
    // Runs after "color" was read, and SetColor routes "_Color" to that same field, so a "_Color"
    // entry here wins over "color".
    if (data.contains("colors") && data["colors"].is_object()) {
        NoReferences refs;
        for (const auto& [key, value] : data["colors"].items()) {
            Color c;
            FieldTraits<Color>::Read(value, c, refs, where + ".colors." + key);
            m->SetColor(key, c);
        }
    }
    return m;
}

MaterialRef MaterialLibrary::Get(Engine& engine, const std::string& name) {
    std::string path = engine.FindAsset("materials/" + name + ".json");
    std::lock_guard<std::mutex> lock(g_mutex);
    // A null entry counts as a hit too, so a missing or unreadable material is logged once and not
    // tried again.
    if (auto it = Cache().find(path.empty() ? name : path); it != Cache().end()) return it->second;
    if (path.empty()) {
        Log::Error("no material named '" + name + "' (materials/" + name + ".json)");
        Cache()[name] = nullptr;
        return nullptr;
    }
    auto data = ReadJsonFile(path);
    // Null only when the file cannot be read as JSON; readable JSON of the wrong kind still yields
    // a default material.
    MaterialRef m = data ? Material::FromJson(*data, name, path) : nullptr;
    Cache()[path] = m;
    return m;
}

// One instance for the whole process, so changing it changes every surface that falls back to it.
MaterialRef MaterialLibrary::Default() {
    static MaterialRef m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        return d;
    }();
    return m;
}

// A value of the wrong type is reported and leaves `out` as it was, while null clears it.
void FieldTraits<MaterialRef>::Read(const Json& j, MaterialRef& out, ReferenceReader&,
                                    const std::string& where) {
    if (j.is_null())
        out = nullptr;
    else if (j.is_string())
        out = MaterialLibrary::Get(Engine::Current(), j.get<std::string>());
    else if (j.is_object())
        out = Material::FromJson(j, "", where);
    else
        ReportFieldError(where, "expected a material name or material data");
}

Json FieldTraits<MaterialRef>::Write(const MaterialRef& v) {
    if (!v) return nullptr;
    return v->name;
}

}  // namespace tb
