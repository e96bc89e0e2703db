#pragma once
// Meshes by the names scene data uses: a primitive ("cube", see MeshPrimitives.h) or a file under
// assets/meshes ("bus" reads meshes/bus.glb or meshes/bus.gltf). "bus#Wheel" keeps only the node
// named Wheel and its children. Files hold the game's own coordinates (x right, y up, z forward);
// their numbers are read as they stand. Every node of the file is baked into one mesh, with each
// part's base colour multiplied into its vertex colours, so one material draws the whole model.
// Loaded meshes live for the process.

#include <string>

#include "platform/core/Json.h"
#include "platform/render/Mesh.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Engine;

namespace MeshLibrary {
// The mesh, or nullptr with a logged error when there is none of that name.
MeshRef Get(Engine& engine, const std::string& name);
// Reads a glTF file (.glb or .gltf); on failure logs and returns nullptr.
MeshRef LoadFile(const std::string& path, const std::string& nodeFilter = {});
}  // namespace MeshLibrary

// Scene data names a mesh by its library name; null for none.
template <>
struct FieldTraits<MeshRef> {
    static void Read(const Json& j, MeshRef& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const MeshRef& v);
    static void Copy(const MeshRef& from, MeshRef& to, const ObjectRemap&) { to = from; }
};

}  // namespace tb
