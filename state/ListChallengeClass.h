/*
 * Ties a letter's text to its model and supplies the FieldTraits functions that read, write and
 * copy the pair as scene data. Each function passes the model handle to the handle's own traits,
 * so reference handling stays in one place.
 */
#pragma once
// One challenge letter and the template of the 3D letter shown on the track.
// Scene data: { "value": "A", "model": "template:LetterA" }.

#include "platform/scene/FieldTraits.h"
#include "platform/scene/GameObject.h"

namespace tb {

struct ListChallengeClass {
    ListChallengeClass() = default;
    ListChallengeClass(std::string valueInput, GameObject* modelInput)
        : value(std::move(valueInput)), model(modelInput) {}

    std::string value;
    Handle<GameObject> model;
};

template <>
struct FieldTraits<ListChallengeClass> {
    static void Read(const Json& j, ListChallengeClass& out, ReferenceReader& refs,
                     const std::string& where) {
        // Anything but an object is reported, and out keeps its values.
        if (!j.is_object()) {
            ReportFieldError(where, "expected { \"value\": …, \"model\": … }");
            return;
        }
        // A missing key is no error: that member keeps its value. The suffix on where makes a
        // report name the exact member.
        if (j.contains("value"))
            FieldTraits<std::string>::Read(j["value"], out.value, refs, where + ".value");
        if (j.contains("model"))
            FieldTraits<Handle<GameObject>>::Read(j["model"], out.model, refs, where + ".model");
    }
    static Json Write(const ListChallengeClass& v) {
        return Json{{"value", v.value}, {"model", FieldTraits<Handle<GameObject>>::Write(v.model)}};
    }
    // The handle is copied through its traits because a plain assignment would bypass remap.
    static void Copy(const ListChallengeClass& from, ListChallengeClass& to, const ObjectRemap& remap) {
        to.value = from.value;
        FieldTraits<Handle<GameObject>>::Copy(from.model, to.model, remap);
    }
};

}  // namespace tb
