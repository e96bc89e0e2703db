/*
 * Builds JSON from the live engine and writes it to a file. WriteStateDump opens the file first
 * and only then calls DumpState, which puts the clocks, the scene name and the shown page roots
 * ahead of what the engine's section writers return. PageRoots walks the object tree depth first
 * through CollectRoots. DumpObject stands apart, as a helper that turns one object into JSON.
 */
#include "platform/automation/StateDump.h"

#include <fstream>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Pages carry a component named Page…, usually on their "MainCamera" child; dialogs one named
// Message…. The dump names their roots.
void CollectRoots(const GameObject& o, std::vector<std::string>& out, bool shownOnly) {
    // Leaving here skips the children too, so nothing below an inactive object is listed.
    if (shownOnly && !o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        const std::string& type = c->type().name;
        if (shownOnly && !c->enabled()) continue;
        if (StartsWith(type, "Page")) {
            const GameObject* root = (o.name == "MainCamera" && o.parent()) ? o.parent() : &o;
            out.push_back(root->name);
            // The first match in component order ends the loop, so an object adds at most one
            // name; its children are still searched.
            break;
        }
        if (StartsWith(type, "Message")) {
            out.push_back(o.name);
            break;
        }
    }
    for (const GameObject* ch : o.children()) CollectRoots(*ch, out, shownOnly);
}

}  // namespace

Json DumpObject(const GameObject& object, bool withChildren) {
    Json o = Json::object();
    o["name"] = object.name;
    o["active"] = object.activeInHierarchy();
    o["position"] = FieldTraits<Vec3>::Write(object.transform().position());
    Json comps = Json::object();
    // Keyed by type name: of two components of one type, only the later one's fields remain.
    for (const auto& c : object.components()) comps[c->type().name] = c->type().WriteFields(*c);
    o["components"] = comps;
    if (withChildren) {
        Json ch = Json::array();
        for (const GameObject* c : object.children()) ch.push_back(DumpObject(*c, true));
        o["children"] = ch;
    }
    return o;
}

std::vector<std::string> PageRoots(Engine& engine, bool shownOnly) {
    std::vector<std::string> out;
    for (const GameObject* r : engine.roots()) CollectRoots(*r, out, shownOnly);
    return out;
}

Json DumpState(Engine& engine) {
    Json out = Json::object();
    out["time"] = engine.time.unscaledTime;
    out["gameTime"] = engine.time.time;
    out["timeScale"] = engine.time.timeScale;
    out["frame"] = engine.time.frameCount;
    out["scene"] = engine.sceneName();
    out["active"] = PageRoots(engine);
    // Sections come last, so one named like a key above, such as `time`, would replace that value.
    for (const auto& [name, writer] : engine.dumpSections()) out[name] = writer();
    return out;
}

bool WriteStateDump(Engine& engine, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        Log::Error("cannot write state dump to " + path);
        return false;
    }
    // Non-finite floats would make invalid JSON; nlohmann writes them as null.
    file << DumpState(engine).dump(2) << "\n";
    return static_cast<bool>(file);
}

}  // namespace tb
