/*
 * Gets or adds a part by name; bone and pivot count only when it is added.
 */
#include "tools/meshgen/Model.h"

namespace tb::meshgen {

MeshBuilder& Model::PartMesh(const std::string& name, const std::string& bone, Vec3 pivot) {
    for (Part& p : parts) {
        if (p.name == name) return p.mesh;
    }
    parts.push_back({name, bone, {}, pivot});
    return parts.back().mesh;
}

}  // namespace tb::meshgen
