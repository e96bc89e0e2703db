// Mesh files and material data as the asset pipeline writes them, and what happens when they are bad.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Encodes three bytes at a time as four characters of six bits each, for the data URI in the glTF
// text. Empty input gives an empty string.
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        // A short last group is padded: the single byte 0x4D gives the indices 19 and 16, so the
        // result is TQ==.
        out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[v & 63] : '=';
    }
    return out;
}

// Two nodes, "Body" with a child "Wheel", each one triangle without normals; the body's part
// has an orange base colour and the wheel is moved 2 up.
std::string TwoNodeGltf() {
    // Nine floats make the 36 bytes that the buffer and its view declare. Both meshes read them
    // through the same accessor, so body and wheel have the same shape before the node's
    // translation.
    const float pos[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    std::vector<uint8_t> bytes(sizeof pos);
    std::memcpy(bytes.data(), pos, sizeof pos);
    return R"({ "asset": { "version": "2.0" }, "scene": 0, "scenes": [ { "nodes": [0] } ],
      "nodes": [ { "name": "Body", "mesh": 0, "children": [1] }, { "name": "Wheel", "mesh": 1, "translation": [0, 2, 0] } ],
      "meshes": [ { "primitives": [ { "attributes": { "POSITION": 0 }, "material": 0 } ] },
                  { "primitives": [ { "attributes": { "POSITION": 0 } } ] } ],
      "materials": [ { "pbrMetallicRoughness": { "baseColorFactor": [1, 0.5, 0, 1] } } ],
      "accessors": [ { "bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0] } ],
      "bufferViews": [ { "buffer": 0, "byteLength": 36 } ],
      "buffers": [ { "byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
           Base64(bytes) + R"(" } ] })";
}

// Gives each test a small asset folder of its own and an engine rooted there. The process id in
// the folder's name keeps test processes running at the same time apart.
class AssetFiles : public ::testing::Test {
protected:
    AssetFiles() : root(fs::temp_directory_path() / ("tb_meshes_" + std::to_string(::getpid()))) {
        Log::SetQuiet(true);
        fs::create_directories(root / "meshes");
        fs::create_directories(root / "materials");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(root / "meshes" / "Cart.gltf") << TwoNodeGltf();
        // This is valid JSON, but its node points at mesh 7 and the file has no meshes.
        std::ofstream(root / "meshes" / "Broken.gltf")
            << R"({ "asset": { "version": "2.0" }, "nodes": [ { "mesh": 7 } ] })";
        engine = std::make_unique<Engine>(root.string());
    }
    ~AssetFiles() override {
        // The engine goes first, while its asset folder still exists and logging is still quiet.
        engine.reset();
        fs::remove_all(root);
        Log::SetQuiet(false);
    }
    fs::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(AssetFiles, GltfNodesBakeIntoOneColouredMesh) {
    MeshRef cart = MeshLibrary::Get(*engine, "Cart");
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->name, "Cart");
    EXPECT_EQ(cart->triangleCount(), 2);
    // The triangle reaches y = 1 and the wheel is moved up by 2, so the baked mesh ends at 3.
    EXPECT_FLOAT_EQ(cart->bounds.max.y, 3.0f) << "the wheel node's translation is applied";
    EXPECT_EQ(cart->vertices[0].color, (std::array<uint8_t, 4>{255, 128, 0, 255}))
        << "base colour in the vertices";
    // Vertex 3 is the wheel's first, after the body's three. The wheel has no material, so it
    // stays white.
    EXPECT_EQ(cart->vertices[3].color, (std::array<uint8_t, 4>{255, 255, 255, 255}));
    // Without normals in the file, faces get their own (the triangle lies in z = 0).
    EXPECT_FLOAT_EQ(std::fabs(cart->vertices[0].normal.z), 1.0f);

    MeshRef wheel = MeshLibrary::Get(*engine, "Cart#Wheel");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->triangleCount(), 1);
    // A node fetched by name keeps its translation: the wheel starts at 2, not at 0.
    EXPECT_FLOAT_EQ(wheel->bounds.min.y, 2.0f);
    EXPECT_EQ(MeshLibrary::Get(*engine, "Cart"), cart) << "loaded once";
}

TEST_F(AssetFiles, BadOrMissingMeshesAreLoggedNotFatal) {
    // Three different failures: a bad mesh index, a file that does not exist, and an unknown node
    // in a good file.
    for (const char* name : {"Broken", "Nowhere", "Cart#NoSuchNode"}) {
        // The count is compared with its value before the call, since earlier loads have already
        // added to it.
        int errors = Log::ErrorCount();
        EXPECT_EQ(MeshLibrary::Get(*engine, name), nullptr) << name;
        EXPECT_GT(Log::ErrorCount(), errors) << name;
    }
    // A wedge has two triangular ends and three four-sided faces: 2 + 3 * 2 = 8.
    EXPECT_EQ(MeshLibrary::Get(*engine, "wedge")->triangleCount(), 8) << "primitives need no file";
}

TEST_F(AssetFiles, MaterialDataReadsEveryKeyAndReportsUnknownOnes) {
    std::ofstream(root / "materials" / "Glass.json")
        << R"({ "color": "#80c0ff80", "blend": "alpha", "lit": false,
        "vertexColor": true, "fog": false, "floats": { "_Rotation": 45 }, "colors": { "_SkyColor": [0, 0, 1] },
        "shine": 3 })";
    int errors = Log::ErrorCount();
    MaterialRef glass = MaterialLibrary::Get(*engine, "Glass");
    ASSERT_TRUE(glass);
    // Exactly one more error also proves that the other keys were accepted, since only "shine" is
    // unknown.
    EXPECT_EQ(Log::ErrorCount(), errors + 1) << "the unknown key";
    EXPECT_EQ(glass->blend, BlendMode::alpha);
    EXPECT_TRUE(glass->transparent());
    // The data names no queue, so the material has to work this value out itself.
    EXPECT_EQ(glass->queue(), 3000);
    EXPECT_FALSE(glass->lit);
    EXPECT_TRUE(glass->vertexColor);
    EXPECT_FALSE(glass->fog);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(glass->color.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(glass->GetFloat("_Rotation"), 45);
    EXPECT_EQ(glass->GetColor("_SkyColor").b, 1);
    EXPECT_EQ(MaterialLibrary::Get(*engine, "Glass"), glass) << "materials are shared";
    EXPECT_EQ(MaterialLibrary::Get(*engine, "Missing"), nullptr);
}

}  // namespace
}  // namespace tb
