/*
 * Carries out the calls that scene data lists and converts them to and from JSON. Invoke resolves
 * the target, settles the argument, then lets the first matching component's registered type run
 * the operation by name; InvokeAll does this over a private copy of the list.
 */
#include "platform/ui/UICall.h"

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/UnknownNames.h"

namespace tb {

bool UICall::Invoke(const OperationArg& value) const {
    GameObject* t = target.Get();
    if (!t) {
        Log::Error("interface call '" + operation + "': its target object is missing or gone");
        return false;
    }
    // A fixed argument wins: with arg 2, a slider moved to 0.7 still passes 2.
    OperationArg a = arg.is_null() ? value : OperationArgFromJson(arg);
    const auto where = [&] { return "interface call on " + t->Path(); };
    // Checked before the scan, so that a misspelt type is reported differently from a known one
    // the target lacks.
    if (!component.empty() && !ComponentRegistry::Instance().Find(component)) {
        ReportUnknownType(component, where);
        return false;
    }
    bool typePresent = false;
    for (const auto& c : t->components()) {
        if (!component.empty() && c->type().name != component) continue;
        typePresent = true;
        // Returns straight after the call, so the loop never touches a component list the
        // operation may have changed.
        if (c->type().FindOperation(operation)) return c->type().Call(*c, operation, a);
    }
    if (!component.empty() && !typePresent) {
        // A known type that is not on the target: the data points at the wrong object.
        Log::Error("interface call '" + operation + "': no " + component + " on " + t->Path());
        return false;
    }
    ReportUnknownOperation(component, operation, where);
    return false;
}

void InvokeAll(const std::vector<UICall>& calls, const OperationArg& value) {
    // A call may destroy the control that holds the list.
    const std::vector<UICall> copy = calls;
    for (const UICall& c : copy) c.Invoke(value);
}

void FieldTraits<UICall>::Read(const Json& j, UICall& out, ReferenceReader& refs, const std::string& where) {
    // Malformed data leaves `out` as it was; past this check the fields are overwritten.
    if (!j.is_object() || !j.contains("operation") || !j["operation"].is_string()) {
        ReportFieldError(where, "expected {\"target\": ..., \"operation\": ...}");
        return;
    }
    out.operation = j["operation"].get<std::string>();
    out.component.clear();
    if (auto it = j.find("component"); it != j.end()) {
        if (it->is_string())
            out.component = it->get<std::string>();
        else
            ReportFieldError(where, "\"component\" must be a type name");
    }
    // Null when absent, so a fixed argument from an earlier read does not linger.
    out.arg = j.contains("arg") ? j["arg"] : Json();
    FieldTraits<Handle<GameObject>>::Read(j.contains("target") ? j["target"] : Json(), out.target, refs,
                                          where + ".target");
}

Json FieldTraits<UICall>::Write(const UICall& v) {
    Json o = Json::object();
    o["target"] = FieldTraits<Handle<GameObject>>::Write(v.target);
    if (!v.component.empty()) o["component"] = v.component;
    o["operation"] = v.operation;
    if (!v.arg.is_null()) o["arg"] = v.arg;
    return o;
}

void FieldTraits<UICall>::Copy(const UICall& from, UICall& to, const ObjectRemap& remap) {
    // Only the target needs the remap; the other fields hold no object references.
    FieldTraits<Handle<GameObject>>::Copy(from.target, to.target, remap);
    to.component = from.component;
    to.operation = from.operation;
    to.arg = from.arg;
}

}  // namespace tb
