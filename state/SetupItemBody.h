/*
 * Holds one attachment rule and converts it to and from JSON. Modules::SetModelUseItem takes the
 * first rule whose codeBody equals the hero's, looks up the bone by name under the hero and
 * applies the place, angle and scale to the copy it hangs there. Reading goes key by key, so one
 * bad entry does not stop the rest.
 */
#pragma once
// One attachment rule of a model that goes on a hero (ItemAddHero): for the hero whose body code
// is `codeBody`, the bone to hang it on and where it sits there. Scene data:
//
//     { "codeBody": "001", "nameBoneAdd": "Foot_L", "localPoint": [0, 0.1, 0],
//       "localAngle": [0, 90, 0], "localScale": [1, 1, 1] }

#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

struct SetupItemBody {
    SetupItemBody() = default;
    SetupItemBody(std::string codeBodyInput, std::string nameBoneAddInput, Vec3 localPointInput,
                  Vec3 localAngleInput, Vec3 localScaleInput)
        : codeBody(std::move(codeBodyInput)),
          nameBoneAdd(std::move(nameBoneAddInput)),
          localPoint(localPointInput),
          localAngle(localAngleInput),
          localScale(localScaleInput) {}

    std::string codeBody;
    std::string nameBoneAdd;
    Vec3 localPoint{};
    Vec3 localAngle{};  // degrees
    // Multiplied into the copy's own scale, and only when autoScale is set, so 1, 1, 1 keeps the
    // model's size.
    Vec3 localScale{1, 1, 1};
};

template <>
struct FieldTraits<SetupItemBody> : PlainFieldTraits<SetupItemBody> {
    // A key that is absent leaves its field in `out` as it was, so a fresh rule keeps its
    // defaults.
    static void Read(const Json& j, SetupItemBody& out, ReferenceReader& refs, const std::string& where) {
        if (!j.is_object()) {
            ReportFieldError(where, "expected { \"codeBody\": …, \"nameBoneAdd\": …, \"localPoint\": … }");
            return;
        }
        for (const auto& [key, value] : j.items()) {
            // Extends the path for error messages: a `where` of "rule" and the key "localPoint"
            // give "rule.localPoint".
            const std::string at = where + "." + key;
            if (key == "codeBody")
                FieldTraits<std::string>::Read(value, out.codeBody, refs, at);
            else if (key == "nameBoneAdd")
                FieldTraits<std::string>::Read(value, out.nameBoneAdd, refs, at);
            else if (key == "localPoint")
                FieldTraits<Vec3>::Read(value, out.localPoint, refs, at);
            else if (key == "localAngle")
                FieldTraits<Vec3>::Read(value, out.localAngle, refs, at);
            else if (key == "localScale")
                FieldTraits<Vec3>::Read(value, out.localScale, refs, at);
            else
                ReportFieldError(at, "unknown key");
        }
    }
    // Writes the same five keys that Read accepts; a key added to one must be added to the other.
    static Json Write(const SetupItemBody& v) {
        return Json{{"codeBody", v.codeBody},
                    {"nameBoneAdd", v.nameBoneAdd},
                    {"localPoint", FieldTraits<Vec3>::Write(v.localPoint)},
                    {"localAngle", FieldTraits<Vec3>::Write(v.localAngle)},
                    {"localScale", FieldTraits<Vec3>::Write(v.localScale)}};
    }
};

}  // namespace tb
