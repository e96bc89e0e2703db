/*
 * Turns a model into the bytes of a binary glTF file and puts bytes on disk when they differ from
 * what is there. GlbBytes fills one tinygltf model, in which meshes, nodes, views and accessors
 * refer to each other by index, so the helpers append an element and return its index. The part
 * meshes are written first into a flat "parts" scene; a model with bones also gets a "rig" scene,
 * whose nodes reuse those meshes. Failures are reported through the error string, with an empty
 * result or false.
 */
#include "tools/meshgen/GlbWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace tb::meshgen {
namespace {

// Appends raw values to the buffer, 4-byte aligned, and describes them with a view and an accessor.
template <class T>
int AddAccessor(tinygltf::Model& gltf, const std::vector<T>& values, int componentType, int type,
                size_t count, bool normalized, int target) {
    // Needs buffer 0, which GlbBytes creates before the first call. The padding comes before the
    // offset is taken, so the view starts at the aligned position.
    auto& data = gltf.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    gltf.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(gltf.bufferViews.size() - 1);
    acc.componentType = componentType;
    acc.type = type;
    // The count is in elements, not in raw values: three positions are 9 floats and 36 bytes, but
    // a count of 3.
    acc.count = count;
    acc.normalized = normalized;
    gltf.accessors.push_back(acc);
    return static_cast<int>(gltf.accessors.size() - 1);
}

int AddMesh(tinygltf::Model& gltf, const Part& part) {
    const auto& verts = part.mesh.vertices();
    std::vector<float> positions, normals;
    std::vector<uint8_t> colors;
    Vec3 lo, hi;
    part.mesh.Bounds(lo, hi);
    for (const MeshVertex& v : verts) {
        positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
        normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
        // Vertex colours have no alpha, so an opaque 255 is added; it also keeps each entry at
        // four bytes. The accessor is marked normalized, so readers take 255 as 1.0.
        colors.insert(colors.end(), {v.color.r, v.color.g, v.color.b, 255});
    }
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    int pos = AddAccessor(gltf, positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, verts.size(),
                          false, TINYGLTF_TARGET_ARRAY_BUFFER);
    // glTF requires the bounds on the position accessor; the other attributes do without.
    gltf.accessors[static_cast<size_t>(pos)].minValues = {lo.x, lo.y, lo.z};
    gltf.accessors[static_cast<size_t>(pos)].maxValues = {hi.x, hi.y, hi.z};
    prim.attributes["POSITION"] = pos;
    prim.attributes["NORMAL"] = AddAccessor(gltf, normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                            verts.size(), false, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["COLOR_0"] =
        AddAccessor(gltf, colors, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, verts.size(),
                    true, TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.indices =
        AddAccessor(gltf, part.mesh.indices(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                    part.mesh.indices().size(), false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    // Index 0 is the single material that GlbBytes adds.
    prim.material = 0;
    tinygltf::Mesh mesh;
    mesh.name = part.name;
    mesh.primitives.push_back(prim);
    gltf.meshes.push_back(mesh);
    return static_cast<int>(gltf.meshes.size() - 1);
}

// A mesh of -1 makes a node without geometry, as the bones use. The index is returned rather than
// a reference because later additions may move the node list.
int AddNode(tinygltf::Model& gltf, const std::string& name, int mesh) {
    tinygltf::Node node;
    node.name = name;
    node.mesh = mesh;
    gltf.nodes.push_back(node);
    return static_cast<int>(gltf.nodes.size() - 1);
}

}  // namespace

std::vector<unsigned char> GlbBytes(const Model& model, std::string& error) {
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "tb_meshgen";
    gltf.buffers.resize(1);
    // One plain material: the colours are in the vertices, flat and unlit by any texture.
    tinygltf::Material material;
    material.name = "VertexColour";
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 1;
    gltf.materials.push_back(material);

    tinygltf::Scene parts;
    parts.name = "parts";
    std::map<std::string, int> meshOf;
    for (const Part& p : model.parts) {
        // A part without triangles is refused, as it would lead to empty buffer views.
        if (p.mesh.empty()) {
            error = "part " + p.name + " has no triangles";
            return {};
        }
        // Names must be unique because meshOf finds a part's mesh by name when the rig is built.
        if (meshOf.count(p.name)) {
            error = "two parts are named " + p.name;
            return {};
        }
        meshOf[p.name] = AddMesh(gltf, p);
        parts.nodes.push_back(AddNode(gltf, p.name, meshOf[p.name]));
    }
    gltf.scenes.push_back(parts);
    gltf.defaultScene = 0;

    if (!model.bones.empty()) {
        tinygltf::Scene rig;
        rig.name = "rig";
        std::map<std::string, int> nodeOf;
        for (const Bone& b : model.bones) {
            // A parent has to come before its children, since its node is looked up here. A list
            // with Spine ahead of its parent Hips ends in the error, which also rules out cycles.
            if (nodeOf.count(b.name) || (!b.parent.empty() && !nodeOf.count(b.parent))) {
                error = "bone " + b.name + " is repeated or listed before its parent";
                return {};
            }
            int n = AddNode(gltf, b.name, -1);
            // glTF takes a node's translation relative to its parent, so a bone's position must be
            // relative as well.
            gltf.nodes[static_cast<size_t>(n)].translation = {b.position.x, b.position.y, b.position.z};
            nodeOf[b.name] = n;
            if (b.parent.empty())
                rig.nodes.push_back(n);
            else
                gltf.nodes[static_cast<size_t>(nodeOf[b.parent])].children.push_back(n);
        }
        for (const Part& p : model.parts) {
            auto bone = nodeOf.find(p.bone);
            if (bone == nodeOf.end()) {
                error = "part " + p.name + " hangs on no bone of the rig";
                return {};
            }
            // A second node for the same part, pointing at the mesh already stored, so the
            // geometry is in the file once. Here the part hangs under its bone, moved by its
            // pivot; in the "parts" scene it has neither.
            int n = AddNode(gltf, p.name, meshOf[p.name]);
            if (p.pivot.x != 0 || p.pivot.y != 0 || p.pivot.z != 0) {
                gltf.nodes[static_cast<size_t>(n)].translation = {p.pivot.x, p.pivot.y, p.pivot.z};
            }
            gltf.nodes[static_cast<size_t>(bone->second)].children.push_back(n);
        }
        gltf.scenes.push_back(rig);
    }

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&gltf, out, false, true)) {
        error = "the glTF writer failed";
        return {};
    }
    std::string s = out.str();
    return {s.begin(), s.end()};
}

bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
            // Identical bytes leave the file and its modification time untouched, so steps that
            // depend on it are not triggered again. A file that cannot be opened counts as
            // different.
            if (old == bytes) return true;
        }
    }
    // The bytes go to a neighbouring file that is then renamed over the target, so an interrupted
    // write does not leave the target half written. The block below closes the stream before the
    // rename.
    std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + part;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        error = "cannot rename " + part + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace tb::meshgen
