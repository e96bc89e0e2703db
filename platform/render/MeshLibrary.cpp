/*
 * Resolves mesh names to shared, immutable meshes, generated as primitives or loaded from glTF
 * files. Get checks the names it has already answered, then the primitives, then the asset files,
 * and remembers what it finds. LoadFile parses a file and walks its node tree with AddNode;
 * AddPrimitive then bakes each part, with node transforms and material colour applied, into one
 * vertex and index list. A failure anywhere in the walk discards the whole mesh. LoadFile neither
 * locks nor caches; Get does both.
 */
#include "platform/render/MeshLibrary.h"

#include <tiny_gltf.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Matrix.h"
#include "platform/render/MeshPrimitives.h"

namespace tb {
namespace {

// Guards Cache() and the name table inside Get. It is held for a whole load, so loading code must
// not call Get again.
std::mutex g_mutex;
// Primitives are keyed by name, files by path, "#" and node filter, so each part picked from a
// file has its own entry.
std::unordered_map<std::string, MeshRef>& Cache() {
    static std::unordered_map<std::string, MeshRef> cache;
    return cache;
}

// Reads element `i` of an accessor as up to four floats (normalised integers become 0..1).
bool ReadElement(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, float* out,
                 int want) {
    // Indices come from the file and are checked before use. An accessor without a buffer view is
    // refused too, which fails the load.
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) return false;
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;
    int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (comps <= 0 || size <= 0) return false;
    // A stride of zero means tightly packed: three floats advance by 12 bytes. Interleaved data
    // states its own stride, say 32, and element 2 then starts 64 bytes in.
    size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(comps * size);
    size_t at = view.byteOffset + acc.byteOffset + i * stride;
    // The whole element must end inside the buffer, because the copies below do no checks of their
    // own.
    if (at + static_cast<size_t>(comps * size) > buffer.size()) return false;
    const unsigned char* p = buffer.data() + at;
    for (int c = 0; c < want; ++c) {
        // Fills what the file leaves out: an RGB colour read as four values gets alpha 1, other
        // missing components 0.
        if (c >= comps) {
            out[c] = c == 3 ? 1.0f : 0.0f;
            continue;
        }
        const unsigned char* q = p + c * size;
        switch (acc.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied instead of cast, since the file's offsets need not suit a float's
                // alignment.
                std::memcpy(&f, q, 4);
                out[c] = f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Index accessors are not normalised, so their values pass through unchanged.
                out[c] = acc.normalized ? *q / 255.0f : *q;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t u;
                std::memcpy(&u, q, 2);
                out[c] = acc.normalized ? u / 65535.0f : u;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, q, 4);
                out[c] = static_cast<float>(u);
                break;
            }
            // Signed integer components are not supported and fail the load.
            default:
                return false;
        }
    }
    return true;
}

// Null covers both an absent attribute and an accessor index out of range. The pointer leads into
// `model` and lasts only as long as it does.
const tinygltf::Accessor* Attribute(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                                    const char* name) {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end() || it->second < 0 ||
        static_cast<size_t>(it->second) >= model.accessors.size())
        return nullptr;
    return &model.accessors[static_cast<size_t>(it->second)];
}

// An explicit matrix wins over separate translation, rotation and scale. glTF stores it by columns
// as Mat4 does, so it is copied straight across.
Mat4 NodeMatrix(const tinygltf::Node& node) {
    Mat4 m;
    if (node.matrix.size() == 16) {
        for (size_t i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    Vec3 t, s{1, 1, 1};
    Quat r;
    if (node.translation.size() == 3)
        t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    if (node.rotation.size() == 4) {
        r = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
             float(node.rotation[3])};
    }
    // Normalised because Mat4::Rotation relies on a unit quaternion.
    return Mat4::TRS(t, r.Normalized(), s);
}

// Appends to `out` as it goes and may leave it half filled when it returns false; the caller has
// to drop the mesh then.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Mat4& world,
                  Mesh& out) {
    // Mode -1 counts as triangles, glTF's default. Strips and fans are skipped as well, without an
    // error.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // lines and points: not drawn
    const auto* pos = Attribute(model, prim, "POSITION");
    if (!pos) return false;
    const auto* nrm = Attribute(model, prim, "NORMAL");
    const auto* uv = Attribute(model, prim, "TEXCOORD_0");
    const auto* col = Attribute(model, prim, "COLOR_0");
    // The material's base colour is multiplied into the vertex colours, since a Mesh carries no
    // material.
    float tint[4] = {1, 1, 1, 1};
    if (prim.material >= 0 && static_cast<size_t>(prim.material) < model.materials.size()) {
        const auto& f =
            model.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
        for (size_t i = 0; i < 4 && i < f.size(); ++i) tint[i] = static_cast<float>(f[i]);
    }
    std::array<float, 9> nm = world.NormalMatrix();
    // Indices in the file start at 0 for each primitive. With 24 vertices already in `out`, index
    // 5 has to become 29.
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < pos->count; ++i) {
        // Defaults for absent attributes: normal up, uv zero, white. An attribute that is present
        // but unreadable fails the load instead.
        float p[4], n[4] = {0, 1, 0, 0}, t[4] = {0, 0, 0, 0}, c[4] = {1, 1, 1, 1};
        if (!ReadElement(model, *pos, i, p, 3)) return false;
        if (nrm && !ReadElement(model, *nrm, i, n, 3)) return false;
        if (uv && !ReadElement(model, *uv, i, t, 2)) return false;
        if (col && !ReadElement(model, *col, i, c, 4)) return false;
        Vertex v;
        v.position = world.MultiplyPoint3x4({p[0], p[1], p[2]});
        v.normal =
            Vec3{nm[0] * n[0] + nm[3] * n[1] + nm[6] * n[2], nm[1] * n[0] + nm[4] * n[1] + nm[7] * n[2],
                 nm[2] * n[0] + nm[5] * n[1] + nm[8] * n[2]}
                .Normalized();
        v.uv = {t[0], 1.0f - t[1]};  // glTF's v runs down the image, ours up
        // The clamp keeps products above 1 from overflowing a byte, and the added half rounds to
        // nearest: 0.5 gives 128.
        for (size_t k = 0; k < 4; ++k)
            v.color[k] = static_cast<uint8_t>(Clamp01(c[k] * tint[k]) * 255.0f + 0.5f);
        out.vertices.push_back(v);
    }
    size_t firstIndex = out.indices.size();
    if (prim.indices >= 0 && static_cast<size_t>(prim.indices) < model.accessors.size()) {
        const auto& acc = model.accessors[static_cast<size_t>(prim.indices)];
        for (size_t i = 0; i < acc.count; ++i) {
            float f;
            // An index beyond this primitive's own vertices would reach another primitive's or run
            // off the end, so the file is refused.
            if (!ReadElement(model, acc, i, &f, 1) || f >= static_cast<float>(pos->count)) return false;
            out.indices.push_back(base + static_cast<uint32_t>(f));
        }
    } else {
        // Without indices, the vertices form triangles three at a time in file order.
        for (uint32_t i = 0; i < pos->count; ++i) out.indices.push_back(base + i);
    }
    // Works on positions already moved by `world`, so these normals need no matrix. A vertex
    // shared between faces keeps the normal of the last one.
    if (!nrm) {
        // Flat shading from the faces, the look the art direction asks for anyway.
        for (size_t t = firstIndex; t + 2 < out.indices.size(); t += 3) {
            Vertex& a = out.vertices[out.indices[t]];
            Vertex& b = out.vertices[out.indices[t + 1]];
            Vertex& c = out.vertices[out.indices[t + 2]];
            Vec3 n = Vec3::Cross(b.position - a.position, c.position - a.position).Normalized();
            a.normal = b.normal = c.normal = n;
        }
    }
    return true;
}

// Goes depth first and passes `inside` down, so a node matching the filter brings its whole
// subtree.
bool AddNode(const tinygltf::Model& model, int index, const Mat4& parent, const std::string& filter,
             bool inside, Mesh& out, int depth) {
    // The depth limit ends the recursion when a broken file makes a node its own descendant; a
    // tree nested deeper than 64 fails as well.
    if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() || depth > 64) return false;
    const auto& node = model.nodes[static_cast<size_t>(index)];
    // Transforms build up outside the filtered part too, so a picked node keeps its place relative
    // to the file's origin.
    Mat4 world = parent * NodeMatrix(node);
    inside = inside || filter.empty() || node.name == filter;
    if (inside && node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size()) {
        for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
            if (!AddPrimitive(model, prim, world, out)) return false;
        }
    }
    for (int child : node.children) {
        if (!AddNode(model, child, world, filter, inside, out, depth + 1)) return false;
    }
    return true;
}

}  // namespace

MeshRef MeshLibrary::LoadFile(const std::string& path, const std::string& nodeFilter) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // The suffix check is case-sensitive; anything not ending in ".glb" is parsed as text glTF.
    bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                     : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        Log::Error("mesh " + path + ": " + (err.empty() ? "unreadable" : err));
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = path;
    std::vector<int> roots;
    // Uses the file's default scene, or the first when none is set. Nodes outside that scene are
    // not loaded.
    if (!model.scenes.empty()) {
        size_t s = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (s < model.scenes.size()) roots = model.scenes[s].nodes;
    } else {
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) {
        if (!AddNode(model, r, Mat4::Identity(), nodeFilter, false, *mesh, 0)) {
            Log::Error("mesh " + path + ": broken accessor or node data");
            return nullptr;
        }
    }
    // Also the result of a node filter that matches nothing, hence the filter in the message.
    if (mesh->indices.empty()) {
        Log::Error("mesh " + path + (nodeFilter.empty() ? "" : "#" + nodeFilter) + ": no triangles");
        return nullptr;
    }
    // Has to follow the last append and come before the mesh is shared as const.
    mesh->RecalculateBounds();
    return mesh;
}

MeshRef MeshLibrary::Get(Engine& engine, const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Names seen before skip building the primitive and looking on disk: every chunk piece of a
    // track names its meshes while the pool is built.
    static std::unordered_map<std::string, MeshRef> byName;
    if (auto known = byName.find(name); known != byName.end()) return known->second;
    bool primitive = false;
    // Primitives are tried first, so a file with a primitive's name is never reached.
    Mesh generated = MeshPrimitives::ByName(name, primitive);
    if (primitive) {
        auto& slot = Cache()[name];
        if (!slot) slot = std::make_shared<Mesh>(std::move(generated));
        byName[name] = slot;
        return slot;
    }
    // Splits at the first "#": "city#tower" loads meshes/city and keeps only the nodes named
    // "tower".
    std::string file = name, filter;
    if (auto hash = name.find('#'); hash != std::string::npos) {
        file = name.substr(0, hash);
        filter = name.substr(hash + 1);
    }
    // The binary form is preferred when both exist.
    std::string path = engine.FindAsset("meshes/" + file + ".glb");
    if (path.empty()) path = engine.FindAsset("meshes/" + file + ".gltf");
    if (path.empty()) {
        Log::Error("no mesh named '" + name + "' (neither a primitive nor meshes/" + file + ".glb or .gltf)");
        return nullptr;
    }
    std::string key = path + "#" + filter;
    auto it = Cache().find(key);
    if (it != Cache().end()) return byName[name] = it->second;
    MeshRef mesh = LoadFile(path, filter);
    if (mesh) {
        // LoadFile names the mesh after its path and returns it const, so a copy takes the
        // requested name. FieldTraits writes that name into scene data, and reading it back has to
        // lead here again.
        auto named = std::make_shared<Mesh>(*mesh);
        named->name = name;
        mesh = named;
    }
    Cache()[key] = mesh;  // a failed file is not retried every time something names it
    byName[name] = mesh;
    return mesh;
}

// Null clears the field; a value of another type is reported and leaves it unchanged. An unknown
// name does overwrite it, with null.
void FieldTraits<MeshRef>::Read(const Json& j, MeshRef& out, ReferenceReader&, const std::string& where) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ReportFieldError(where, "expected a mesh name");
        return;
    }
    out = MeshLibrary::Get(Engine::Current(), j.get<std::string>());
}

// Stores only the name, which Read turns back into the shared mesh through Get.
Json FieldTraits<MeshRef>::Write(const MeshRef& v) {
    if (!v) return nullptr;
    return v->name;
}

}  // namespace tb
