/*
 * Turns parsed scene or template data into objects in the engine. BuildObject handles one object
 * and calls itself for each child, passing down a `where` path for the messages. Field readers are
 * handed the builder, so a reference can be queued with Defer; Finish must run after the last
 * BuildObject, since ResolveObject looks names up from the parentless objects in tops_. Data of
 * the wrong shape goes through Fault, which logs and counts it, and building carries on with what
 * is left.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PendingTypes.h"
#include "platform/scene/UnknownNames.h"

namespace tb {
namespace {
// BuildObject and ApplyCommon read exactly these keys; a new one must be added here too, or every
// object that uses it is reported as a fault.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "survives", "position",
                                   "rotation", "scale", "components", "children", "template", "overrides"};

// A text member of an object, or `fallback` when it is missing or of another kind (Json's own
// value() throws on the wrong kind, which took the game down on a hand-edited file).
std::string TextMember(const Json& data, const char* key, std::string fallback) {
    if (!data.is_object()) return fallback;
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys) {
        if (key == k) return true;
    }
    return false;
}
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, bool asTemplate)
    : engine_(engine), file_(std::move(file)), asTemplate_(asTemplate) {}

void SceneBuilder::Fault(const std::string& line) {
    ++faults_;
    Log::Error(line);
}

// Returns null, with nothing created, when the data is not an object or its template cannot be
// found. A fault met after that leaves the object in place.
GameObject* SceneBuilder::BuildObject(const Json& data, GameObject* parent, const std::string& where) {
    if (!data.is_object()) {
        Fault(where + ": expected an object");
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!IsObjectKey(it.key())) Fault(where + ": unknown key '" + it.key() + "'");
    }
    GameObject* object = nullptr;
    if (auto t = data.find("template"); t != data.end()) {
        if (!t->is_string()) {
            Fault(where + ": \"template\" must name a template");
            return nullptr;
        }
        GameObject* proto = engine_.Template(t->get<std::string>());
        if (!proto) {
            Fault(where + ": no template '" + t->get<std::string>() + "'");
            return nullptr;
        }
        ObjectRemap remap;
        object = engine_.CopyHierarchy(*proto, parent, asTemplate_, remap);
    } else {
        object = engine_.NewObject(TextMember(data, "name", "Object"), parent, asTemplate_);
    }
    if (!parent) tops_.push_back(object);
    // Runs for copies as well: a key that is present replaces the template's value, and a missing
    // one leaves it.
    ApplyCommon(*object, data, where);
    if (auto c = data.find("components"); c != data.end()) AddComponents(*object, *c, where);
    if (auto ch = data.find("children"); ch != data.end()) {
        if (!ch->is_array()) {
            Fault(where + ": \"children\" must be a list");
        } else {
            for (size_t i = 0; i < ch->size(); ++i) {
                // A child without a name is labelled by its index, so the third under "Canvas"
                // reads "Canvas/2" in messages. A child that fails returns null, which is ignored
                // here, and its siblings are still built.
                BuildObject((*ch)[i], object, where + "/" + TextMember((*ch)[i], "name", std::to_string(i)));
            }
        }
    }
    // After the children, so that an override path can reach those listed here as well as those
    // copied from the template.
    if (auto o = data.find("overrides"); o != data.end()) ApplyOverrides(*object, *o, where);
    // Last, so that an inactive object's children are built the same way as active ones.
    if (auto a = data.find("active"); a != data.end() && a->is_boolean()) object->SetActive(a->get<bool>());
    return object;
}

void SceneBuilder::ApplyCommon(GameObject& object, const Json& data, const std::string& where) {
    if (auto n = data.find("name"); n != data.end() && n->is_string()) object.name = n->get<std::string>();
    if (auto t = data.find("tag"); t != data.end() && t->is_string()) object.tag = t->get<std::string>();
    if (auto l = data.find("layer"); l != data.end()) {
        // A name goes through the layer table and a whole number is taken as it is; all else
        // becomes -1. So 5 is accepted, while 2.5 or an unknown name is a fault and the object
        // keeps the layer it had.
        int layer = l->is_string() ? engine_.layers().NameToLayer(l->get<std::string>())
                                   : (l->is_number_integer() ? l->get<int>() : -1);
        if (layer < 0 || layer >= 32)
            Fault(where + ": unknown layer " + l->dump());
        else
            object.layer = layer;
    }
    if (auto s = data.find("survives"); s != data.end() && s->is_boolean()) {
        object.SetSurvivesSceneChange(s->get<bool>());
    }
    Transform& tr = object.transform();
    if (auto p = data.find("position"); p != data.end()) {
        // Starts from the current value, so what Read does not change is written back as it was;
        // the same holds for rotation and scale below.
        Vec3 v = tr.localPosition();
        FieldTraits<Vec3>::Read(*p, v, *this, where + ".position");
        tr.SetLocalPosition(v);
    }
    if (auto r = data.find("rotation"); r != data.end()) {
        Vec3 v = tr.localEulerAngles();
        FieldTraits<Vec3>::Read(*r, v, *this, where + ".rotation");
        tr.SetLocalEulerAngles(v);
    }
    if (auto s = data.find("scale"); s != data.end()) {
        Vec3 v = tr.localScale();
        FieldTraits<Vec3>::Read(*s, v, *this, where + ".scale");
        tr.SetLocalScale(v);
    }
}

void SceneBuilder::AddComponents(GameObject& object, const Json& list, const std::string& where) {
    if (!list.is_array()) {
        Fault(where + ": \"components\" must be a list");
        return;
    }
    for (const Json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Fault(where + ": a component must be an object with a \"type\" text, not " +
                  c.dump().substr(0, 60));
            continue;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            // A type still to come is left out quietly, as its calls are; any other is a data error.
            if (IsPendingType(typeName))
                ReportUnknownType(typeName, [&] { return "in " + where; });
            else
                Fault(where + ": unknown component type '" + typeName + "'");
            continue;
        }
        Component* component = object.AddComponent(*type);
        type->ReadFields(*component, c, *this, where);
        // Set after the fields are read, though references among them may still be waiting for
        // Finish.
        if (auto e = c.find("enabled"); e != c.end() && e->is_boolean())
            component->SetEnabled(e->get<bool>());
    }
}

void SceneBuilder::ApplyOverrides(GameObject& object, const Json& overrides, const std::string& where) {
    if (!overrides.is_object()) {
        Fault(where + ": \"overrides\" must map \"path#Type\" to fields");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        // "Mesh#Spinner" splits at 4 into the path "Mesh" and the type "Spinner"; "#Spinner"
        // splits at 0 and means the object itself. Without a '#' there is no type to look for, so
        // the entry is a fault.
        size_t hash = key.find('#');
        if (hash == std::string::npos) {
            Fault(where + ": override '" + key + "' needs '#Type'");
            continue;
        }
        GameObject* target = hash == 0 ? &object : object.Find(key.substr(0, hash));
        Component* component = target ? target->GetComponent(key.substr(hash + 1)) : nullptr;
        if (!component) {
            Fault(where + ": override '" + key + "' matches no component");
            continue;
        }
        component->type().ReadFields(*component, it.value(), *this, where + "[" + key + "]");
        if (auto e = it->find("enabled"); e != it->end() && e->is_boolean())
            component->SetEnabled(e->get<bool>());
    }
}

void SceneBuilder::Finish() {
    // Deferred readers never add more, but keep going if one does.
    for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    // Emptied so that a second call does not resolve the same references again.
    deferred_.clear();
}

// Takes "template:Coin" for a template, or a path that starts at a parentless object of this
// builder: "Canvas/Panel/TextGuide" finds "Canvas" in tops_ and asks it for "Panel/TextGuide". A
// miss gives null and a field error, which leaves faulted() unchanged.
GameObject* SceneBuilder::ResolveObject(const std::string& reference, const std::string& where) {
    static const std::string kTemplate = "template:";
    if (reference.rfind(kTemplate, 0) == 0) {
        GameObject* t = engine_.Template(reference.substr(kTemplate.size()));
        if (!t) ReportFieldError(where, "no template '" + reference.substr(kTemplate.size()) + "'");
        return t;
    }
    size_t slash = reference.find('/');
    std::string top = reference.substr(0, slash);
    // Top names may repeat; when the path is not below the first match, the next object of that
    // name is tried.
    for (GameObject* o : tops_) {
        if (o->name != top) continue;
        GameObject* found = slash == std::string::npos ? o : o->Find(reference.substr(slash + 1));
        if (found) return found;
    }
    ReportFieldError(where, "no object at '" + reference + "' in " + file_);
    return nullptr;
}

}  // namespace tb
