#pragma once
// What a control calls when it is used: an operation by name on a component of a target object,
// through the component registry, with at most one argument. Scene data:
//
//     "onClick": [ { "target": "Canvas/MainCamera", "operation": "ButtonPlayClick" },
//                  { "target": "Canvas/Box", "component": "MessageRate", "operation": "Show", "arg": 2 } ]
//
// Without "component" the first component of the target that has the operation is called.
// Value-changed calls without an "arg" receive the new value (a slider's number, a toggle's 0 or 1,
// an input field's text).

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/Handle.h"

namespace tb {

class GameObject;

struct UICall {
    Handle<GameObject> target;
    std::string component;  // type name; "" for any
    std::string operation;
    Json arg;  // null: no fixed argument

    // Calls the operation; `value` is passed when the call has no fixed argument. Returns false
    // when the target or the operation is missing: a missing target or component is logged each
    // time, an unknown type or operation name once (UnknownNames.h).
    bool Invoke(const OperationArg& value = {}) const;
};

// Calls every entry in order; a call that destroys or hides things does not stop the others.
void InvokeAll(const std::vector<UICall>& calls, const OperationArg& value = {});

template <>
struct FieldTraits<UICall> {
    static void Read(const Json& j, UICall& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const UICall& v);
    static void Copy(const UICall& from, UICall& to, const ObjectRemap& remap);
};

}  // namespace tb
