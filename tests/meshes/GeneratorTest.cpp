// The mesh generator's own parts: solids face outwards however they are placed, model files read
// back through the renderer's loader part by part, and an unchanged model leaves its file alone.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/MeshLibrary.h"
#include "tools/meshgen/GlbWriter.h"
#include "tools/meshgen/Glyphs.h"
#include "tools/meshgen/ModelCatalog.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {
namespace {

namespace fs = std::filesystem;

// The volume a closed mesh encloses, positive when its faces wind outwards.
float SignedVolume(const MeshBuilder& m) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    float sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // A sixth of this product is the signed volume of the tetrahedron from the origin to the
        // triangle. Over a closed mesh the parts outside the body cancel out, so the sum doesn't
        // depend on where the solid lies; the sphere centred at x = 1 measures the same as one at
        // the origin.
        sum += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
    }
    return sum;
}

// One solid to try: `build` adds its faces to a builder whose placement the test has already set,
// so the same case serves every placement.
struct SolidCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume;  // at unit placement; 0 when only the sign is checked
};

// Mirrored placements turn the winding inside out unless the builder turns it back; the normals
// it stores must agree with the winding it keeps.
TEST(Generator, SolidsFaceOutwardsUnderEveryPlacement) {
    const Rgb c = palette::Cloud;
    const SolidCase solids[] = {
        {"box",
         [&](MeshBuilder& m) {
             // Off centre on purpose, with volume 2 × 1 × 3 = 6.
             Box(m, {0.3f, 0.2f, 0.1f}, {2, 1, 3}, c);
         },
         6},
        {"bevelled box",
         [&](MeshBuilder& m) {
             Box(m, {0, 0, 0}, {2, 1, 3}, c, 0.1f);
         },
         0},
        {"tapered box",
         [&](MeshBuilder& m) {
             TaperedBox(m, 0, 1, {1, 1}, {0.5f, 0.6f}, BoxColors::All(c), 0.05f);
         },
         0},
        {"cylinder",
         [&](MeshBuilder& m) {
             Cylinder(m, {0, 0, 0}, 0.5f, 2, 24, c, c, 0.05f, c);
         },
         0},
        {"sphere",
         [&](MeshBuilder& m) {
             Sphere(m, {1, 0, 0}, 1, 12, 8, c);
         },
         0},
        {"extrusion",
         [&](MeshBuilder& m) {
             // A 1 × 2 outline drawn out by 0.5 gives volume 1.
             Extrude(m, {{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 0, 0.5f, c, c);
         },
         1},
        {"bevelled extrusion",
         [&](MeshBuilder& m) { Extrude(m, Circle(0.6f, 14), -0.1f, 0.1f, c, c, 0.05f); }, 0},
        {"star", [&](MeshBuilder& m) { ExtrudeStar(m, StarOutline(1, 0.4f, 5), 0, 0.2f, c, c); }, 0},
        {"arc",
         [&](MeshBuilder& m) {
             Arc(m, {0, 0}, 0.5f, 1, 0, 180, 6, 0, 0.3f, c, c, 0.03f);
         },
         0},
        {"wedge",
         [&](MeshBuilder& m) {
             // Half of the 4 × 6 × 16 block: 384 / 2 = 192.
             Wedge(m, {0, 0, 0}, {4, 6, 16}, c, c);
         },
         192},
        {"letter",
         [&](MeshBuilder& m) {
             AddGlyph(m, *GlyphFor('R'), 0.4f, {0, 0}, 0, 0.5f, c, c);
         },
         0},
    };
    // The first placement leaves the solid as built. The others have a negative determinant (-1,
    // -2 and -1), so each turns the winding over; the second also stretches y, which shows that
    // volumes scale, and the third combines the mirror with a move.
    const Affine placements[] = {Affine{}, Affine::Scale({-1, 1, 1}), Affine::Scale({1, -2, 1}),
                                 Affine::At({3, 1, -2}, {30, 45, 60}) * Affine::Scale({1, 1, -1})};
    for (const SolidCase& s : solids) {
        for (size_t p = 0; p < std::size(placements); ++p) {
            MeshBuilder m;
            {
                // The placement is tied to this inner block: the solid is built while `at` lives,
                // and the mesh is read only after it is gone.
                Placed at(m, placements[p]);
                s.build(m);
            }
            ASSERT_FALSE(m.empty()) << s.name;
            float volume = SignedVolume(m);
            EXPECT_GT(volume, 0) << s.name << " faces inwards under placement " << p;
            if (s.volume > 0) {
                // Volume grows by the size of the determinant, whatever its sign: the wedge under
                // the second placement must enclose 192 × 2 = 384. The tolerance is a thousandth
                // of the unplaced volume, 0.192 here.
                EXPECT_NEAR(volume, s.volume * std::fabs(placements[p].Determinant()), 1e-3f * s.volume)
                    << s.name;
            }
            const auto& v = m.vertices();
            for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
                const MeshVertex& a = v[m.indices()[i]];
                // The cross product of two edges points to the side the winding faces. The strict
                // comparison below also fails a triangle without area, whose product is zero. Only
                // the first corner's normal is compared.
                Vec3 face = Vec3::Cross(v[m.indices()[i + 1]].position - a.position,
                                        v[m.indices()[i + 2]].position - a.position);
                ASSERT_GT(Vec3::Dot(face, a.normal), 0) << s.name << ": a normal disagrees with its winding";
            }
        }
    }
}

// Gives each test a fresh folder, named by process id so that test processes running side by side
// don't write into each other's files. Logging is silenced for the length of the test and turned
// on again afterwards.
class GlbFiles : public ::testing::Test {
protected:
    GlbFiles() : dir(fs::temp_directory_path() / ("tb_meshgen_" + std::to_string(::getpid()))) {
        Log::SetQuiet(true);
        fs::create_directories(dir);
    }
    ~GlbFiles() override {
        fs::remove_all(dir);
        Log::SetQuiet(false);
    }
    fs::path dir;
};

// A two-bone figure: the "Arm" part hangs on its bone, offset from the root.
Model SmallFigure() {
    Model model;
    // Name, parent and offset from the parent. A parent must come before its children, which the
    // broken-models test relies on.
    model.bones = {{"Root", "", {0, 0, 0}}, {"Arm", "Root", {1, 2, 0}}};
    Box(model.PartMesh("Body", "Root"), {0, 0.5f, 0}, {1, 1, 1}, palette::Cherry);
    // Spans y -0.5 to 0 from the bone, so it hangs down from the bone's origin.
    Box(model.PartMesh("Arm", "Arm"), {0, -0.25f, 0}, {0.2f, 0.5f, 0.2f}, palette::Ocean);
    // The last argument of PartMesh is the pivot, at the arm's lower end. The box is given
    // relative to that pivot.
    Box(model.PartMesh("Glove", "Arm", {0, -0.5f, 0}), {0, -0.1f, 0}, {0.3f, 0.2f, 0.3f}, palette::Sun);
    return model;
}

TEST_F(GlbFiles, PartsReadBackThroughTheRenderersLoaderInTheirBonesSpace) {
    std::string error;
    auto bytes = GlbBytes(SmallFigure(), error);
    ASSERT_FALSE(bytes.empty()) << error;
    std::string path = (dir / "figure.glb").string();
    ASSERT_TRUE(WriteIfChanged(path, bytes, error)) << error;

    // With a part name only that part is loaded, one box of 12 triangles; without one, below, all
    // three boxes come back as 36.
    MeshRef arm = MeshLibrary::LoadFile(path, "Arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->triangleCount(), 12);
    EXPECT_NEAR(arm->bounds.max.y, 0, 1e-5f) << "in the bone's space, not moved to the bone";
    EXPECT_NEAR(arm->bounds.min.y, -0.5f, 1e-5f);
    EXPECT_EQ(arm->vertices[0].color, (std::array<uint8_t, 4>{0x1E, 0x88, 0xE5, 255}));
    MeshRef all = MeshLibrary::LoadFile(path);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->triangleCount(), 36);

    // The assembled figure: bones at their rest places, parts under them at their pivots.
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    ASSERT_TRUE(loader.LoadBinaryFromFile(&gltf, &err, &warn, path)) << err;
    ASSERT_EQ(gltf.scenes.size(), 2u);
    EXPECT_EQ(gltf.scenes[1].name, "rig");
    const auto& root = gltf.nodes[static_cast<size_t>(gltf.scenes[1].nodes.at(0))];
    EXPECT_EQ(root.name, "Root");
    const tinygltf::Node* armBone = nullptr;
    for (int c : root.children) {
        // The bone and its part are both called "Arm"; only the part's node carries a mesh, so a
        // negative mesh index picks out the bone.
        if (gltf.nodes[static_cast<size_t>(c)].name == "Arm" && gltf.nodes[static_cast<size_t>(c)].mesh < 0) {
            armBone = &gltf.nodes[static_cast<size_t>(c)];
        }
    }
    ASSERT_TRUE(armBone);
    // Exact equality is fine because these offsets, like the glove's -0.5, are held exactly in
    // binary floating point.
    EXPECT_EQ(armBone->translation, (std::vector<double>{1, 2, 0}));
    bool glove = false;
    for (int c : armBone->children) {
        const auto& n = gltf.nodes[static_cast<size_t>(c)];
        if (n.name == "Glove") glove = n.translation == std::vector<double>{0, -0.5, 0};
    }
    EXPECT_TRUE(glove) << "the glove hangs on the arm at its pivot";
}

TEST_F(GlbFiles, BrokenModelsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(Model&)> spoil;
    };
    // Each case spoils one thing in a fresh copy of the valid figure, so a refusal can only come
    // from that change.
    const Case cases[] = {
        {"an empty part", [](Model& m) { m.PartMesh("Nothing", "Root"); }},
        {"a part on no bone",
         [](Model& m) {
             Box(m.PartMesh("Stray", "Leg"), {}, {1, 1, 1}, palette::Ink);
         }},
        {"a bone before its parent",
         [](Model& m) {
             // "Arm" does exist but is listed later, so the order alone must cause the refusal.
             m.bones.insert(m.bones.begin(), Bone{"Hand", "Arm", {}});
         }},
    };
    for (const Case& c : cases) {
        Model model = SmallFigure();
        c.spoil(model);
        // Declared inside the loop so that a reason left by an earlier case can't satisfy the
        // check.
        std::string error;
        EXPECT_TRUE(GlbBytes(model, error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// The build regenerates when the generator changes; files whose models did not change keep their
// time stamps, so nothing downstream rebuilds. A rerun makes the same bytes.
TEST_F(GlbFiles, AnUnchangedModelLeavesItsFileAlone) {
    std::string error;
    std::string path = (dir / "box.glb").string();
    auto bytes = GlbBytes(SmallFigure(), error);
    ASSERT_TRUE(WriteIfChanged(path, bytes, error)) << error;
    // Set back an hour, so that a rewrite shows even where the file system keeps coarse time
    // stamps.
    auto old = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, old);
    EXPECT_EQ(GlbBytes(SmallFigure(), error), bytes) << "the same model makes the same bytes";
    ASSERT_TRUE(WriteIfChanged(path, bytes, error));
    EXPECT_EQ(fs::last_write_time(path), old);
    // One extra byte is enough to count as a change. The result need not be a valid model, as
    // nothing loads it.
    bytes.push_back(0);
    ASSERT_TRUE(WriteIfChanged(path, bytes, error));
    EXPECT_NE(fs::last_write_time(path), old);
    EXPECT_EQ(fs::file_size(path), bytes.size());
    EXPECT_FALSE(fs::exists(path + ".part"));
}

// Every model of the catalogue builds into a file, and its names are unique.
TEST(Generator, EveryCatalogueModelBuilds) {
    // Inserting a name already present reports false. Both checks let the loop go on, so one run
    // names every model that fails.
    std::set<std::string> names;
    for (const CatalogEntry& e : Catalog()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
        std::string error;
        EXPECT_FALSE(GlbBytes(e.build(), error).empty()) << e.name << ": " << error;
    }
}

}  // namespace
}  // namespace tb::meshgen
