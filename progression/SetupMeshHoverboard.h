/*
 * Bundles an id with a mesh and a material reference, and lets the field system read, write and
 * copy the three as one JSON object. Read hands each value to the traits of its own type, and
 * Write puts the same keys back, so a written entry can be read again.
 */
#pragma once
// One look of the hoverboard a hero carries: for the board whose code is `id`, the mesh and the
// material to wear. Scene data:
//
//     { "id": "003", "mesh": "hoverboard003", "material": "palette" }

#include <string>
#include <utility>

#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

struct SetupMeshHoverboard {
    SetupMeshHoverboard() = default;
    SetupMeshHoverboard(std::string idInput, MeshRef meshInput, MaterialRef materialInput)
        : id(std::move(idInput)), mesh(std::move(meshInput)), material(std::move(materialInput)) {}

    std::string id;
    MeshRef mesh;
    MaterialRef material;
};

template <>
struct FieldTraits<SetupMeshHoverboard> {
    static void Read(const Json& j, SetupMeshHoverboard& out, ReferenceReader& refs,
                     const std::string& where) {
        // A value that is not an object is reported and leaves the entry untouched.
        if (!j.is_object()) {
            ReportFieldError(where, "expected { \"id\": …, \"mesh\": …, \"material\": … }");
            return;
        }
        // Keys may come in any order, and an absent one keeps what the entry already held. An
        // unknown key is reported with its path, and the remaining keys are still read.
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "." + key;
            if (key == "id")
                FieldTraits<std::string>::Read(value, out.id, refs, at);
            else if (key == "mesh")
                FieldTraits<MeshRef>::Read(value, out.mesh, refs, at);
            else if (key == "material")
                FieldTraits<MaterialRef>::Read(value, out.material, refs, at);
            else
                ReportFieldError(at, "unknown key");
        }
    }
    static Json Write(const SetupMeshHoverboard& v) {
        return Json{{"id", v.id},
                    {"mesh", FieldTraits<MeshRef>::Write(v.mesh)},
                    {"material", FieldTraits<MaterialRef>::Write(v.material)}};
    }
    // The entry holds no handle to a scene object, so the remap has nothing to translate.
    static void Copy(const SetupMeshHoverboard& from, SetupMeshHoverboard& to, const ObjectRemap&) {
        to = from;
    }
};

}  // namespace tb
