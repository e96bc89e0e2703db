// The hero and chaser templates and their clips: each template is the rig its model file was
// generated with, the figures stand 3 tall inside their collision box, and every clip they name
// loads, drives only bones they have, loops without a jump and keeps them where the run needs them.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationChannels.h"
#include "platform/render/MeshRenderer.h"
#include "tests/meshes/FigureFixture.h"

namespace tb::testing {
namespace {

const char* const kFigures[] = {"hero001", "hero002", "hero003", "hero004", "hero005", "hero006", "chaser"};

// The clips the hero's animation fields name, one per kind of move (several for the lists).
const char* const kHeroClips[] = {"runNormal",
                                  "runMagnet",
                                  "runSkis",
                                  "runSkisMagnet",
                                  "runRocket",
                                  "runRocketMagnet",
                                  "runCable",
                                  "runCableMagnet",
                                  "runJumper",
                                  "runBonus",
                                  "jumpNormal",
                                  "jumpNormalSplit",
                                  "jumpPower",
                                  "jumpMagnet",
                                  "jumpMagnetPower",
                                  "jumpSkis",
                                  "jumpSkisGrab",
                                  "jumpSkisPower",
                                  "jumpSkisMagnet",
                                  "jumpSkisMagnetPower",
                                  "fallNormal",
                                  "fallMagnet",
                                  "fallSkis",
                                  "fallSkisMagnet",
                                  "fallRocket",
                                  "fallCable",
                                  "fallJumper",
                                  "moveNormalLeft",
                                  "moveNormalRight",
                                  "moveMagnetLeft",
                                  "moveMagnetRight",
                                  "moveSkisLeft",
                                  "moveSkisRight",
                                  "moveSkisMagnetLeft",
                                  "moveSkisMagnetRight",
                                  "moveRocketLeft",
                                  "moveRocketRight",
                                  "moveRocketMagnetLeft",
                                  "moveRocketMagnetRight",
                                  "moveCableLeft",
                                  "moveCableRight",
                                  "moveCableMagnetLeft",
                                  "moveCableMagnetRight",
                                  "downNormal",
                                  "downMagnet",
                                  "downSkis",
                                  "downSkisMagnet",
                                  "callSkis",
                                  "balloonUp",
                                  "balloonDown",
                                  "balloonDriver",
                                  "seeSideLeft",
                                  "seeSideRight",
                                  "wallLeftSkis",
                                  "wallRightSkis",
                                  "wallLeftSkisMagnet",
                                  "wallRightSkisMagnet",
                                  "dieFront",
                                  "dieBack",
                                  "dieBackScene",
                                  "dieCatch",
                                  "idleMenu",
                                  "actionMenu",
                                  "ohNoMenu",
                                  "idleWin",
                                  "idleLose",
                                  "idleStun"};
const char* const kChaserClips[] = {"idleStart", "run", "jump", "fall", "stun", "attack"};

using FigureTest = AssetEngineTest;

// The part nodes of the file hang on bone nodes; the template must put every part on the same
// bone object at the same place, or the figure falls apart when a bone turns.
TEST_F(FigureTest, EveryTemplateIsTheRigItsModelWasGeneratedWith) {
    for (const char* figure : kFigures) {
        SCOPED_TRACE(figure);
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string err, warn;
        ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn,
                                              engine->FindAsset(std::string("meshes/") + figure + ".glb")))
            << err;
        const tinygltf::Scene* rig = nullptr;
        for (const auto& s : model.scenes) {
            if (s.name == "rig") rig = &s;
        }
        ASSERT_TRUE(rig);
        GameObject* proto = engine->Template(figure);
        ASSERT_TRUE(proto);
        int parts = 0;
        auto translation = [](const tinygltf::Node& n) {
            return n.translation.size() == 3
                       ? Vec3{float(n.translation[0]), float(n.translation[1]), float(n.translation[2])}
                       : Vec3{};
        };
        // Walks the bone nodes beside the template's bone objects.
        std::function<void(int, const GameObject&)> walk = [&](int index, const GameObject& bone) {
            const auto& node = model.nodes[static_cast<size_t>(index)];
            EXPECT_LT((bone.transform().localPosition() - translation(node)).Length(), 1e-4f) << bone.Path();
            for (int child : node.children) {
                const auto& c = model.nodes[static_cast<size_t>(child)];
                GameObject* match = c.name == node.name ? const_cast<GameObject*>(&bone) : bone.Find(c.name);
                ASSERT_TRUE(match && (match == &bone || match->parent() == &bone))
                    << bone.Path() << " has no child " << c.name;
                if (c.mesh < 0) {
                    walk(child, *match);
                    continue;
                }
                // A part: drawn by the bone object itself when named like it, else by a child at its pivot.
                ++parts;
                if (match != &bone) {
                    EXPECT_LT((match->transform().localPosition() - translation(c)).Length(), 1e-4f)
                        << match->Path();
                }
                auto* renderer = match->GetComponent<MeshRenderer>();
                ASSERT_TRUE(renderer && renderer->mesh) << match->Path() << " draws no part";
                EXPECT_EQ(renderer->mesh->name, std::string(figure) + "#" + c.name);
            }
        };
        ASSERT_EQ(rig->nodes.size(), 1u);
        GameObject* root = proto->Find(model.nodes[static_cast<size_t>(rig->nodes[0])].name);
        ASSERT_TRUE(root);
        walk(rig->nodes[0], *root);
        // What the figure carries (the board on a hero's back) is another model's and not counted.
        int drawn = 0;
        for (const MeshRenderer* r : proto->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->mesh || r->mesh->name.rfind(std::string(figure) + "#", 0) == 0) ++drawn;
        }
        EXPECT_EQ(parts, drawn) << "the template draws a part the model file does not have";
    }
}

// 3 tall with feet on y 0, inside the 1.2 × 3.0 × 1.0 collision box of the hero.
TEST_F(FigureTest, FiguresStandThreeTallInsideTheirCollisionBox) {
    for (const char* figure : kFigures) {
        GameObject* proto = engine->Template(figure);
        ASSERT_TRUE(proto) << figure;
        MeshBounds b;
        ASSERT_TRUE(WorldBounds(*proto, b)) << figure;
        EXPECT_NEAR(b.min.y, 0, 0.01f) << figure;
        EXPECT_GE(b.max.y, 2.9f) << figure;
        EXPECT_LE(b.max.y, 3.0f + 1e-3f) << figure;
        EXPECT_LE(std::max(-b.min.x, b.max.x), 0.6f + 1e-3f) << figure;
        EXPECT_LE(std::max(-b.min.z, b.max.z), 0.5f + 1e-3f) << figure;
    }
}

// Every clip a template lists loads, every curve finds its bone and its property there, and the
// clips the game's fields will name are all listed.
TEST_F(FigureTest, EveryClipLoadsAndDrivesBonesTheFigureHas) {
    for (const char* figure : kFigures) {
        SCOPED_TRACE(figure);
        GameObject* live = Spawn(figure);
        ASSERT_TRUE(live);
        auto* animation = live->GetComponent<Animation>();
        ASSERT_TRUE(animation);
        bool hero = std::string(figure) != "chaser";
        std::map<std::string, bool> wanted;
        for (const char* c : kHeroClips) wanted[std::string("hero/") + c] = hero;
        for (const char* c : kChaserClips) wanted[std::string("chaser/") + c] = !hero;
        for (const AnimationClipRef& ref : animation->clips) {
            ASSERT_TRUE(ref) << ref.name() << " does not load";
            EXPECT_GT(ref->length, 0) << ref.name();
            wanted.erase(ref.name());
            for (const ClipCurve& c : ref->curves) {
                GameObject* target = c.path.empty() ? live : live->Find(c.path);
                ASSERT_TRUE(target) << ref.name() << " drives " << c.path << ", which is not there";
                EXPECT_TRUE(AnimationChannels::Resolve(*target, c.property))
                    << ref.name() << ": " << c.path << " " << c.property;
            }
        }
        for (const auto& [name, needed] : wanted) EXPECT_FALSE(needed) << name << " is not listed";
        EXPECT_TRUE(animation->clip) << "no idle clip";
    }
}

// A looping clip that ends away from its start pose jerks once a cycle.
TEST_F(FigureTest, LoopingClipsEndInTheirStartPose) {
    GameObject* hero = Spawn("hero001");
    GameObject* chaser = Spawn("chaser");
    GameObject* car = Spawn("policeCar");
    ASSERT_TRUE(hero && chaser && car);
    for (GameObject* figure : {hero, chaser, car}) {
        for (const AnimationClipRef& ref : figure->GetComponent<Animation>()->clips) {
            if (!ref || ref->wrapMode != WrapMode::loop) continue;
            for (const ClipCurve& c : ref->curves) {
                EXPECT_NEAR(c.curve.Evaluate(0), c.curve.Evaluate(ref->length), 0.05f)
                    << ref.name() << ": " << c.path << " " << c.property;
            }
        }
    }
}

// Poses the run depends on: feet on the ground while running and idling, the whole figure low
// enough under a roll-under board (its underside at 2.0) while ducking, a crashed hero on the
// ground and not in it.
struct PoseCase {
    const char* clip;
    float fraction;
    float minLow, maxLow;  // the lowest point
    float maxTop;          // the highest point
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.clip << " at " << c.fraction; }

class FigurePose : public AssetEngineTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(FigurePose, KeepsTheFigureWhereTheRunNeedsIt) {
    const PoseCase& c = GetParam();
    for (const char* figure : {"hero001", "hero004"}) {
        GameObject* hero = Spawn(figure);
        ASSERT_TRUE(hero);
        ASSERT_TRUE(Pose(*hero, c.clip, c.fraction)) << c.clip;
        MeshBounds b;
        ASSERT_TRUE(WorldBounds(*hero, b));
        EXPECT_GE(b.min.y, c.minLow) << figure << " sinks into the ground";
        EXPECT_LE(b.min.y, c.maxLow) << figure << " floats";
        EXPECT_LE(b.max.y, c.maxTop) << figure << " stands too tall";
    }
}

// A duck keeps the figure about as low as its 1.3-tall ducking box, so that on the hoverboard's
// deck (about 0.3 up) it still passes under a board at 2.0.
INSTANTIATE_TEST_SUITE_P(Clips, FigurePose,
                         ::testing::Values(PoseCase{"hero/runNormal", 0.0f, -0.03f, 0.12f, 3.2f},
                                           PoseCase{"hero/runNormal", 0.3f, -0.03f, 0.12f, 3.2f},
                                           PoseCase{"hero/runNormal", 0.6f, -0.03f, 0.12f, 3.2f},
                                           PoseCase{"hero/idleMenu", 0.5f, -0.01f, 0.01f, 3.05f},
                                           PoseCase{"hero/actionMenu", 0.1f, -0.01f, 0.02f, 3.05f},
                                           PoseCase{"hero/downNormal", 0.5f, -0.03f, 0.05f, 1.4f},
                                           PoseCase{"hero/downMagnet", 0.5f, -0.03f, 0.05f, 1.4f},
                                           PoseCase{"hero/downSkis", 0.5f, -0.03f, 0.05f, 1.4f},
                                           PoseCase{"hero/downSkisMagnet", 0.5f, -0.03f, 0.05f, 1.4f},
                                           PoseCase{"hero/dieFront", 1.0f, -0.05f, 0.15f, 1.4f},
                                           PoseCase{"hero/dieBack", 1.0f, -0.05f, 0.15f, 1.4f}));

}  // namespace
}  // namespace tb::testing
